#pragma once

#include <QString>

#include "compute/number_value.h"

namespace tallisk {

// The number model's conversions for field texts. The fields hold QStrings; the number model
// works on UTF-8, and this is the one place that converts between them.

// Whether the field text is a number under the given decimal separator; the text is read as
// it stands (UTF-16), not converted.
bool is_numeric_field_text(const QString& text, const QString& separator);

// The field text of a number, written with the given decimal separator.
QString field_text_of(const number_value& value, const QString& separator);

}  // namespace tallisk
