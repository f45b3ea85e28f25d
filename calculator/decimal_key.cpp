#include "decimal_key.h"

#include "field_numbers.h"
#include "linefield/line_field.h"

namespace tallisk {

QString decimal_key_text(const line_field& testnumber_textbox, clock_and_locale& locale) {
    const QString separator = locale.decimal_separator();
    const bool point_locale = is_numeric_field_text(testnumber_textbox.text(), separator);
    return point_locale ? QStringLiteral(".") : separator;
}

}  // namespace tallisk
