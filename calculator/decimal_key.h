#pragma once

#include <QString>

#include "platform/clock_and_locale.h"

namespace tallisk {

class line_field;

// What a decimal key (keypad "." or number pad) types: "." where the hidden "1.1" is numeric,
// else the locale's separator (",", U+066B, ...). Not cached, so locale changes apply at once.
QString decimal_key_text(const line_field& testnumber_textbox, clock_and_locale& locale);

}  // namespace tallisk
