/*
 * Holds an edited line of text with its caret, selection and undo history. The insert and remove
 * methods work out a range and pass it to `replace`, which changes `text_`, records the edit and
 * places the caret; `set_text`, `undo` and `redo` change `text_` directly. Mutators of the text
 * return a change (position, removed, inserted) describing what happened to it, empty when nothing
 * did. `done_` splits `history_`: records before it are applied, those from it on can be redone.
 * Positions count UTF-16 code units, so the character and word helpers pick the boundaries.
 */
#include "editable_line.h"

#include <algorithm>

#include <QTextBoundaryFinder>

namespace tallisk {
namespace {

// How far around a position the character boundaries are looked for. A character as the
// user sees it is a few code units long; one of a longer run of combining marks is cut there.
constexpr int character_reach = 64;

bool is_space(QChar c) {
    return c.isSpace();
}

}  // namespace

QString editable_line::selected_text() const {
    return text_.sliced(selection_start(), selection_end() - selection_start());
}

// Starts afresh: the undo history goes even when the new text equals the old one, in which case
// the returned change is empty. The change is built first because it needs the old `text_`.
editable_line::change editable_line::set_text(const QString& text) {
    change edit{0, text_, text};
    text_ = text;
    cursor_ = anchor_ = static_cast<int>(text_.size());
    history_.clear();
    done_ = 0;
    open_step_ = false;
    if (edit.removed == edit.inserted) return {};
    return edit;
}

editable_line::change editable_line::replace(int start, int end, const QString& text, kind how) {
    if (start == end && text.isEmpty()) return {};
    change edit{start, text_.sliced(start, end - start), text};
    history_.resize(done_);  // a new edit drops what could be redone
    // Consecutive edits of one kind share an undo step if they touch. Typing "a" at 3 and "b" at 4
    // merges, as 4 = 3 + 1, and one undo removes "ab". Typing over a selection removes text, so it
    // begins a new step, which later typing can extend.
    const bool merges = open_step_ && how != kind::other && !history_.empty() &&
                        history_.back().how == how && [&] {
                            const change& last = history_.back().edit;
                            switch (how) {
                                case kind::typing:
                                    return edit.removed.isEmpty() &&
                                           start == last.position + last.inserted.size();
                                // Each backspace must end where the last one began: in "abc",
                                // removing "c" leaves position 2, and the next one covers 1 to 2.
                                case kind::backspacing:
                                    return last.inserted.isEmpty() &&
                                           end == last.position;
                                case kind::deleting:
                                    // Forward deletion leaves the caret still, so the start stays
                                    // the same while the following text moves up to it.
                                    return last.inserted.isEmpty() && start == last.position;
                                case kind::other:
                                    break;
                            }
                            return false;
                        }();
    if (merges) {
        change& last = history_.back().edit;
        if (how == kind::typing) last.inserted += text;
        // Backspacing uncovers text from right to left, so the newly removed part goes in front
        // and the step's position moves back with it: "c" at 2 becomes "bc" at 1.
        if (how == kind::backspacing) {
            last.removed.prepend(edit.removed);
            last.position = start;
        }
        if (how == kind::deleting) last.removed += edit.removed;
    } else {
        // The caret and anchor are stored before they move below, so that undo can bring back the
        // selection too. A merged edit keeps those of the step's first edit.
        history_.push_back({edit, cursor_, anchor_, how});
        ++done_;
    }
    text_.replace(start, end - start, text);
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    // Only typing, backspacing and forward deletion leave the step open for the next edit to join.
    open_step_ = how != kind::other;
    return edit;
}

editable_line::change editable_line::insert(const QString& text, bool typed) {
    return replace(selection_start(), selection_end(), text, typed ? kind::typing : kind::other);
}

editable_line::change editable_line::remove_selection() {
    return replace(selection_start(), selection_end(), {}, kind::other);
}

editable_line::change editable_line::remove_previous_character() {
    if (has_selection()) return remove_selection();
    if (cursor_ == 0) return {};
    // Backspace takes one code point back, so that a letter keeps its marks until they go
    // one by one, as in other line edits; a surrogate pair goes whole.
    int start = cursor_ - 1;
    if (start > 0 && text_[start].isLowSurrogate() && text_[start - 1].isHighSurrogate()) --start;
    return replace(start, cursor_, {}, kind::backspacing);
}

editable_line::change editable_line::remove_next_character() {
    if (has_selection()) return remove_selection();
    if (cursor_ == text_.size()) return {};
    // Unlike Backspace, this takes the whole character as the user sees it, combining marks
    // included.
    return replace(cursor_, next_character(cursor_), {}, kind::deleting);
}

editable_line::change editable_line::remove_previous_word() {
    if (has_selection()) return remove_selection();
    return replace(previous_word(cursor_), cursor_, {}, kind::other);
}

editable_line::change editable_line::remove_next_word() {
    if (has_selection()) return remove_selection();
    return replace(cursor_, next_word(cursor_), {}, kind::other);
}

editable_line::change editable_line::remove_to_end() {
    if (has_selection()) return remove_selection();
    return replace(cursor_, static_cast<int>(text_.size()), {}, kind::other);
}

void editable_line::move_to(int position, bool extend) {
    position = std::clamp(position, 0, static_cast<int>(text_.size()));
    // Nothing would move, so the undo step stays open. A plain move to the caret's own place still
    // goes on when there is a selection, in order to drop it.
    if (position == cursor_ && (extend || !has_selection())) return;
    cursor_ = position;
    if (!extend) anchor_ = position;
    close_undo_step();
}

void editable_line::select(int anchor, int cursor) {
    const int length = static_cast<int>(text_.size());
    anchor_ = std::clamp(anchor, 0, length);
    cursor_ = std::clamp(cursor, 0, length);
    close_undo_step();
}

void editable_line::select_word_at(int position) {
    const int length = static_cast<int>(text_.size());
    // Looking back from one past the position makes a word's first letter find its own word, not
    // the previous one.
    const int next = std::min(position + 1, length);
    const int start = previous_word(next);
    // `next_word` also passes the white space after the word, so it is trimmed again, but not back
    // beyond the position. In "ab cd", position 0 gives 0 to 3, trimmed to 0 to 2.
    int end = next_word(start);
    while (end > position && end > start && is_space(text_[end - 1])) --end;
    select(start, end);
}

// The next or previous boundary between characters as the user sees them, looked for within
// reach of the position.
int editable_line::character_boundary(int position, bool forward) const {
    const int length = static_cast<int>(text_.size());
    const int from = std::max(0, position - character_reach);
    const int to = std::min(length, position + character_reach);
    // The finder sees just this window, so its positions are relative to `from`, and the cost does
    // not grow with the line's length.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + from, to - from);
    finder.setPosition(position - from);
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // With no boundary found, the window's edge serves as the answer.
    if (found < 0) return forward ? to : from;
    return from + static_cast<int>(found);
}

int editable_line::next_character(int position) const {
    const int length = static_cast<int>(text_.size());
    return position >= length ? length : character_boundary(position, true);
}

int editable_line::previous_character(int position) const {
    return position <= 0 ? 0 : character_boundary(position, false);
}

// The characters at which a Qt line edit stops a word move besides white space.
bool editable_line::at_word_separator(int position) const {
    // Reads the character at the position, so callers check the range first.
    switch (text_[position].unicode()) {
        case '.': case ',': case '?': case '!': case '@': case '#': case '$': case ':':
        case ';': case '-': case '<': case '>': case '[': case ']': case '(': case ')':
        case '{': case '}': case '=': case '/': case '+': case '%': case '&': case '^':
        case '*': case '\'': case '"': case '`': case '~': case '|': case '\\': case '\t':
            return true;
        default:
            return false;
    }
}

// The start of the next word: past the rest of this word (or run of separators) and the
// white space after it.
int editable_line::next_word(int position) const {
    const int length = static_cast<int>(text_.size());
    // In "ab, cd" the stops from 0 are 2 and 4: the word, then the comma with its space. A tab
    // counts as a separator here, although it is white space too.
    if (position < length && at_word_separator(position)) {
        ++position;
        while (position < length && at_word_separator(position)) ++position;
    } else {
        while (position < length && !is_space(text_[position]) && !at_word_separator(position)) {
            ++position;
        }
    }
    while (position < length && is_space(text_[position])) ++position;
    return position;
}

// The start of this word, or of the previous one when the caret stands at a word's start.
int editable_line::previous_word(int position) const {
    while (position > 0 && is_space(text_[position - 1])) --position;
    // White space is already behind, so what stands before the position decides whether a run of
    // separators or a word is passed.
    if (position > 0 && at_word_separator(position - 1)) {
        --position;
        while (position > 0 && at_word_separator(position - 1)) --position;
    } else {
        while (position > 0 && !is_space(text_[position - 1]) &&
               !at_word_separator(position - 1)) {
            --position;
        }
    }
    return position;
}

editable_line::change editable_line::undo() {
    if (!can_undo()) return {};
    const record& step = history_[--done_];
    const change& done = step.edit;
    text_.replace(done.position, done.inserted.size(), done.removed);
    cursor_ = step.cursor_before;
    anchor_ = step.anchor_before;
    open_step_ = false;
    // The parts are swapped, since undoing removes what was inserted and inserts what was removed.
    return {done.position, done.inserted, done.removed};
}

editable_line::change editable_line::redo() {
    if (!can_redo()) return {};
    const change& edit = history_[done_++].edit;
    text_.replace(edit.position, edit.removed.size(), edit.inserted);
    // The caret lands after the inserted text with no selection, as `replace` left it.
    cursor_ = anchor_ = edit.position + static_cast<int>(edit.inserted.size());
    open_step_ = false;
    return edit;
}

}  // namespace tallisk
