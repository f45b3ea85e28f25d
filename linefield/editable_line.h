#pragma once

#include <vector>

#include <QString>

#include "linefield/text_edit.h"

namespace tallisk {

// The text of a one-line field with its caret, selection and undo history, without any
// drawing. Every step costs in proportion to what it changes or walks over, never to the
// length of the whole text, except where the text itself must be copied or moved in memory.
//
// Positions are indexes of UTF-16 code units. The caret moves by whole characters as the user
// sees them (a surrogate pair or a letter with its combining marks is one step), and by words
// the way a Qt line edit moves with Ctrl and an arrow key.
// What one edit did to the text: `removed` stood at `position` and `inserted` stands there now.
// Empty when nothing changed.
struct line_change {
    int position = 0;
    QString removed;
    QString inserted;
    bool happened() const { return !removed.isEmpty() || !inserted.isEmpty(); }
};

class editable_line {
public:
    const QString& text() const { return text_; }
    int cursor() const { return cursor_; }
    int anchor() const { return anchor_; }
    bool has_selection() const { return cursor_ != anchor_; }
    int selection_start() const { return cursor_ < anchor_ ? cursor_ : anchor_; }
    int selection_end() const { return cursor_ < anchor_ ? anchor_ : cursor_; }
    QString selected_text() const;

    // Replaces the whole text, forgets the history and puts the caret at the end.
    line_change set_text(const QString& text);

    // Replaces the selection, or inserts at the caret, leaving the caret after the new text.
    // Characters typed one after another undo together.
    line_change insert(const QString& text, bool typed = false);
    line_change remove_selection();
    // Backspace and Delete: the selection, or else the character before or after the caret.
    line_change remove_previous_character();
    line_change remove_next_character();
    // Ctrl+Backspace and Ctrl+Delete: the selection, as other editors take them, or else the
    // text from the caret back or on to the next word boundary; undone, it comes back selected.
    line_change remove_previous_word();
    line_change remove_next_word();
    // The selection goes as the first part of a typed edit, so that the typing that follows
    // (an input method's committed text) undoes together with it.
    line_change remove_selection_for_typing();

    // Moves the caret; with `extend` the selection grows or shrinks from its anchor, without
    // it the selection goes.
    void move_to(int position, bool extend);
    // Selects from `anchor` to `cursor`, either way round.
    void select(int anchor, int cursor);
    void select_word_at(int position);

    // The neighbouring caret positions.
    int next_character(int position) const;
    int previous_character(int position) const;
    int next_word(int position) const;
    int previous_word(int position) const;

    // The whole text reads from right to left: its first letter of strong direction (outside
    // isolates) is right-to-left, as QString::isRightToLeft() finds. Kept up to date at each
    // edit for the part the edit touched, not the whole text.
    bool right_to_left() const;
    // The same for the text with `composed` shown at `position`.
    bool right_to_left_with(int position, QStringView composed) const;

    // The text holds a letter, digit or control that the bidirectional algorithm may place
    // out of reading order in a left-to-right line (right-to-left letters, Arabic digits,
    // right-to-left embeddings and isolates), so that an edit anywhere can move text far
    // away from it; or a tab, as wide as the way to the next tab stop of the whole line.
    // Counted at each edit, over what the edit removes and inserts.
    bool may_reorder() const { return reordering_ > 0; }
    static bool reorders(QStringView text);

    // The last change of the text, numbered.
    const text_edit& last_edit() const { return last_edit_; }

    // Inserts of at least this many code units are written into new memory (see splice()).
    static constexpr qsizetype huge_insert = 1 << 20;

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < history_.size(); }
    line_change undo();
    line_change redo();

private:
    enum class kind { typing, backspacing, deleting, other };
    struct record {
        line_change edit;
        int cursor_before;
        int anchor_before;
        kind how;
    };

    line_change replace(int start, int end, const QString& text, kind how);
    // text_.replace(), with an insert of at least `huge_insert` code units written into new
    // memory of huge pages.
    void splice(int position, int removed, const QString& inserted);
    void note_edit(int position, int removed, int inserted);
    // The caret moved or the selection changed: the next edit starts a new undo step.
    void close_undo_step() { open_step_ = false; }
    bool at_word_separator(int position) const;
    int character_boundary(int position, bool forward) const;

    // The first strong letter outside isolates: its position, or -1 when there is none. Valid
    // while `direction_known_`; when isolates stand before it, it is found again when asked.
    void direction_after_edit(int start, int removed, int inserted);
    void count_reordering(QStringView removed, QStringView inserted);
    int reordering_ = 0;
    mutable int strong_at_ = -1;
    mutable bool direction_known_ = true;

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    std::vector<record> history_;
    std::size_t done_ = 0;  // records of history_ that are in effect; the rest can be redone
    bool open_step_ = false;
    text_edit last_edit_;
};

}  // namespace tallisk
