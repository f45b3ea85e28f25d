#include "decimal_key.h"

#include <QLineEdit>

#include "field_numbers.h"

namespace tallisk {

QString decimal_key_text(const QLineEdit& testnumber_textbox, clock_and_locale& locale) {
    const QString separator = locale.decimal_separator();
    const bool point_locale = is_numeric_field_text(testnumber_textbox.text(), separator);
    return point_locale ? QStringLiteral(".") : separator;
}

}  // namespace tallisk
