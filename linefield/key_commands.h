#pragma once

#include <optional>

class QKeyEvent;

namespace tallisk {

// A key's command to a text field, apart from typing. "Next"/"previous" follow storage order;
// the field swaps the arrows in right-to-left text.
enum class field_command {
    undo,
    redo,
    select_all,
    copy,
    cut,
    paste,
    // X11's Ctrl+Shift+Insert: paste the primary selection.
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

// As QLineEdit reads keys: standard keys first, then Backspace with extra modifiers.
// Used both to claim the key before the window's shortcuts and to act on it.
std::optional<field_command> command_for(const QKeyEvent& event);

}  // namespace tallisk
