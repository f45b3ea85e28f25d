#pragma once

#include <vector>

#include <QString>

#include "linefield/text_edit.h"

namespace tallisk {

// What one edit did to the text: `removed` stood at `position` and `inserted` stands there now.
// Empty when nothing changed.
struct line_change {
    int position = 0;
    QString removed;
    QString inserted;
    bool happened() const { return !removed.isEmpty() || !inserted.isEmpty(); }
};

// A one-line field's text, caret, selection and undo, without drawing. Each step costs what
// it changes or walks over, never the whole text's length. Positions are UTF-16 indexes; the
// caret moves by user-visible characters, and by words as QLineEdit does with Ctrl+arrow.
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

    // Replaces the selection or inserts at the caret; consecutive typed characters undo together.
    line_change insert(const QString& text, bool typed = false);
    line_change remove_selection();
    // Backspace and Delete: the selection, or else the character before or after the caret.
    line_change remove_previous_character();
    line_change remove_next_character();
    // Ctrl+Backspace and Ctrl+Delete: the selection, else to the word boundary; undo reselects it.
    line_change remove_previous_word();
    line_change remove_next_word();
    // Removes the selection as a typing step, so that an input method's commit undoes with it.
    line_change remove_selection_for_typing();

    // With `extend` the selection follows from its anchor; without it, the selection goes.
    void move_to(int position, bool extend);
    void select(int anchor, int cursor);
    void select_word_at(int position);

    int next_character(int position) const;
    int previous_character(int position) const;
    int next_word(int position) const;
    int previous_word(int position) const;

    // As QString::isRightToLeft(), but updated per edit rather than rescanning the text.
    bool right_to_left() const;
    // The same with `composed` shown at `position`.
    bool right_to_left_with(int position, QStringView composed) const;

    // Holds something bidi may reorder in a left-to-right line (RTL letters, Arabic digits,
    // embeddings, isolates) or a tab, whose width depends on the whole line. Counted per edit.
    bool may_reorder() const { return reordering_ > 0; }
    static bool reorders(QStringView text);

    const text_edit& last_edit() const { return last_edit_; }

    // Inserts of at least this many code units go into new memory (see splice()).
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
    // text_.replace(); a huge_insert goes into new huge-page memory.
    void splice(int position, int removed, const QString& inserted);
    void note_edit(int position, int removed, int inserted);
    // The caret moved or the selection changed: the next edit starts a new undo step.
    void close_undo_step() { open_step_ = false; }
    bool at_word_separator(int position) const;
    int character_boundary(int position, bool forward) const;

    void direction_after_edit(int start, int removed, int inserted);
    void count_reordering(QStringView removed, QStringView inserted);
    int reordering_ = 0;
    // First strong letter outside isolates, or -1; valid while direction_known_.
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
