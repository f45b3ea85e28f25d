#include "field_transfer.h"

#include <QString>

#include "operand_side.h"
#include "linefield/line_field.h"

namespace tallisk {

void select_all_and_focus(line_field& field) {
    field.setSelection(0, field.text().size());
    field.setFocus();
}

QString trim_spaces(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == QLatin1Char(' ')) ++first;
    while (end > first && text[end - 1] == QLatin1Char(' ')) --end;
    return text.sliced(first, end - first);
}

void copy_operand(const operand_side& source, const operand_side& target) {
    target.textbox->set_text_and_signal(source.textbox->text());
    select_all_and_focus(*target.textbox);
}

void set_operand_from_result(const line_field& result_field, const operand_side& target) {
    target.textbox->set_text_and_signal(trim_spaces(result_field.text()));
    select_all_and_focus(*target.textbox);
}

}  // namespace tallisk
