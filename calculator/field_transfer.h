#pragma once

class QString;

namespace tallisk {

class line_field;
struct operand_side;

// Selects the field's whole text and gives it the focus, so that the next key typed or
// clicked replaces the text.
void select_all_and_focus(line_field& field);

// The text without its leading and trailing space characters; tabs and other white space
// stay.
QString trim_spaces(const QString& text);

// Copies the text of `source` into `target` verbatim, then selects it there with the focus.
void copy_operand(const operand_side& source, const operand_side& target);

// Copies the result text, trimmed of spaces, into the operand, then selects it there with the
// focus.
void set_operand_from_result(const line_field& result_field, const operand_side& target);

}  // namespace tallisk
