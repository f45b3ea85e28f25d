/*
 * Turns a key press into an editing command, without touching the text or the caret. A table pairs
 * Qt's standard shortcuts with commands and is searched first, so the platform's own key
 * assignments decide which keys match. Backspace combinations that match no row are then sorted
 * out by their modifiers. A key that fits neither step gives an empty result, and nothing is
 * remembered from one key to the next.
 */
#include "key_commands.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace tallisk {
namespace {

struct key_binding {
    // An abstract shortcut, not a key: the platform may give it several key combinations, or none.
    QKeySequence::StandardKey key;
    field_command command;
};

// In QLineEdit's order: the first match wins.
constexpr key_binding standard_bindings[] = {
    {QKeySequence::Undo, field_command::undo},
    {QKeySequence::Redo, field_command::redo},
    {QKeySequence::SelectAll, field_command::select_all},
    {QKeySequence::Copy, field_command::copy},
    {QKeySequence::Cut, field_command::cut},
    {QKeySequence::Paste, field_command::paste},
    {QKeySequence::DeleteEndOfLine, field_command::cut_to_end_of_line},
    {QKeySequence::DeleteCompleteLine, field_command::cut_line},
    {QKeySequence::MoveToStartOfLine, field_command::move_to_start},
    {QKeySequence::MoveToStartOfBlock, field_command::move_to_start},
    {QKeySequence::MoveToEndOfLine, field_command::move_to_end},
    {QKeySequence::MoveToEndOfBlock, field_command::move_to_end},
    {QKeySequence::SelectStartOfLine, field_command::select_to_start},
    {QKeySequence::SelectStartOfBlock, field_command::select_to_start},
    {QKeySequence::SelectEndOfLine, field_command::select_to_end},
    {QKeySequence::SelectEndOfBlock, field_command::select_to_end},
    {QKeySequence::MoveToNextChar, field_command::move_to_next_character},
    {QKeySequence::MoveToPreviousChar, field_command::move_to_previous_character},
    {QKeySequence::SelectNextChar, field_command::select_next_character},
    {QKeySequence::SelectPreviousChar, field_command::select_previous_character},
    {QKeySequence::MoveToNextWord, field_command::move_to_next_word},
    {QKeySequence::MoveToPreviousWord, field_command::move_to_previous_word},
    {QKeySequence::SelectNextWord, field_command::select_next_word},
    {QKeySequence::SelectPreviousWord, field_command::select_previous_word},
    {QKeySequence::Delete, field_command::delete_next_character},
    {QKeySequence::DeleteEndOfWord, field_command::delete_next_word},
    {QKeySequence::DeleteStartOfWord, field_command::delete_previous_word},
};

}  // namespace

// Empty means no command, as for a plain letter, which matches no row and is not Backspace.
std::optional<field_command> command_for(const QKeyEvent& event) {
    for (const key_binding& binding : standard_bindings) {
        if (!event.matches(binding.key)) continue;
        // One standard key covers all paste shortcuts, so only the event's own key and modifiers
        // tell them apart: Ctrl+V falls through to the row's plain paste.
        if (binding.command == field_command::paste && event.key() == Qt::Key_Insert &&
            event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            return field_command::paste_selection;
        }
        return binding.command;
    }
    // Reached only after the whole table failed, so a Backspace shortcut the platform defines
    // keeps its standard meaning.
    if (event.key() != Qt::Key_Backspace) return std::nullopt;
    // As QLineEdit: Shift or Meta still deletes a character, Ctrl+Shift a word.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        return field_command::delete_previous_character;
    }
    // The mask above dropped flags such as the keypad's, which would break this equality. Adding
    // Alt or Meta to Ctrl+Shift does break it.
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return field_command::delete_previous_word;
    }
    // Backspace with Alt, or with Ctrl but no Shift, ends here unless a row claimed it.
    return std::nullopt;
}

}  // namespace tallisk
