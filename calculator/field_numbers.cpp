#include "field_numbers.h"

#include <string_view>

#include <QByteArray>

#include "compute/conversions.h"

namespace tallisk {
namespace {

std::string_view view_of(const QByteArray& utf8) {
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

std::u16string_view view_of(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

}  // namespace

bool is_numeric_field_text(const QString& text, const QString& separator) {
    // Read in place, not converted: a field may hold a hundred megabytes.
    return is_numeric_text(view_of(text), view_of(separator));
}

QString field_text_of(const number_value& value, const QString& separator) {
    return QString::fromStdString(number_to_text(value, view_of(separator.toUtf8())));
}

}  // namespace tallisk
