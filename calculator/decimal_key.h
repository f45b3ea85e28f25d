#pragma once

#include <QString>

#include "platform/clock_and_locale.h"

class QLineEdit;

namespace tallisk {

// What a decimal key enters in an operand field, the keypads' "." and the number pad's alike.
// Asked afresh on every key, so that a change of the locale counts from the next one. Where
// the main window's hidden test text "1.1" is a number it is "."; elsewhere the locale's own
// separator: "," in most such locales, but also U+066B and the like, where a "," would not be
// numeric either.
QString decimal_key_text(const QLineEdit& testnumber_textbox, clock_and_locale& locale);

}  // namespace tallisk
