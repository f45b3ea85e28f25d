#pragma once

class QString;

namespace tallisk {

class line_field;
struct operand_side;

// So that the next key typed or clicked replaces the text.
void select_all_and_focus(line_field& field);

// Trims only U+0020; tabs and other white space stay.
QString trim_spaces(const QString& text);

// Copies verbatim, then selects the text in `target` and focuses it.
void copy_operand(const operand_side& source, const operand_side& target);

// Copies the result, trimmed of spaces, then selects it in `target` and focuses it.
void set_operand_from_result(const line_field& result_field, const operand_side& target);

}  // namespace tallisk
