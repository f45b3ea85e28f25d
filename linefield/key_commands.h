#pragma once

#include <optional>

class QKeyEvent;

namespace tallisk {

// What a key asks of a text field, apart from typing. "Next" and "previous" go along the text
// as it is stored; the field turns the arrows round in a right-to-left text.
enum class field_command {
    undo,
    redo,
    select_all,
    copy,
    cut,
    paste,
    // X11's Ctrl+Shift+Insert: the primary selection, where the system has one.
    paste_selection,
    cut_to_end_of_line,
    cut_line,
    move_to_start,
    move_to_end,
    select_to_start,
    select_to_end,
    move_to_next_character,
    move_to_previous_character,
    select_next_character,
    select_previous_character,
    move_to_next_word,
    move_to_previous_word,
    select_next_word,
    select_previous_word,
    delete_next_character,
    delete_previous_character,
    delete_next_word,
    delete_previous_word,
};

// The command a key press gives a text field, as a line edit reads it: the platform's
// standard keys first, then Backspace with the modifiers that a line edit also takes.
// Used both to claim the key before the window's shortcuts and to act on it.
std::optional<field_command> command_for(const QKeyEvent& event);

}  // namespace tallisk
