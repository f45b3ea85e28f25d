#pragma once

#include <QString>

#include "compute/number_value.h"

namespace tallisk {

// The one place converting between field QStrings and the number model's UTF-8.

// Reads the UTF-16 text in place, without converting it.
bool is_numeric_field_text(const QString& text, const QString& separator);

QString field_text_of(const number_value& value, const QString& separator);

}  // namespace tallisk
