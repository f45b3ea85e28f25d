#include "editable_line.h"

#include <algorithm>

#include <QTextBoundaryFinder>

#include "huge_pages.h"

namespace tallisk {
namespace {

// Code units searched around a position for a character boundary; a user-visible character
// is a few units long, and a longer run of combining marks is cut here.
constexpr int character_reach = 64;

// Word-separating space as QLineEdit sees its shown text, where these characters show as spaces.
bool is_space(QChar c) {
    const char16_t code = c.unicode();
    return c.isSpace() || code < 0x20 || code == QChar::LineSeparator ||
           code == QChar::ParagraphSeparator || code == QChar::ObjectReplacementCharacter;
}

// First strong-direction letter in text[from, to), and whether an isolate (or its end) came
// first, which makes the answer depend on the text before `from`.
struct strong_search {
    int at = -1;
    bool isolate = false;
};

// The code point at `at`; a lone surrogate half comes back as itself.
char32_t code_point_at(QStringView text, qsizetype at) {
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    return c.unicode();
}

// Skips units for which `plain` holds, in blocks so a long number scans at memory speed.
// Stops at or before the first unit that fails.
template <typename test>
qsizetype skip_plain(QStringView text, qsizetype from, qsizetype to, test plain) {
    constexpr qsizetype block = 32;
    const char16_t* units = text.utf16();
    while (from + block <= to) {
        // Branch-free so that the compiler vectorises the block.
        unsigned odd = 0;
        for (qsizetype i = 0; i < block; ++i) odd |= plain(units[from + i]) ? 0u : 1u;
        if (odd != 0) break;
        from += block;
    }
    return from;
}

// ASCII other than letters: no strong direction, no isolate.
bool weak_ascii(char16_t c) {
    return (c < 0x80) & (static_cast<char16_t>((c | 0x20) - u'a') >= 26);
}

strong_search find_strong(QStringView text, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (weak_ascii(text[i].unicode())) {
            i = static_cast<int>(skip_plain(text, i, to, [](char16_t c) { return weak_ascii(c); }));
            if (i >= to) break;
        }
        const char32_t c = code_point_at(text, i);
        if (c < 0x80) {
            // In ASCII only letters are strong (left to right).
            if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') return {i, false};
            continue;
        }
        if (QChar::isSurrogate(c)) continue;  // a lone half reads as a replacement character
        switch (QChar::direction(c)) {
            case QChar::DirRLI:
            case QChar::DirLRI:
            case QChar::DirFSI:
            case QChar::DirPDI:
                return {-1, true};
            case QChar::DirL:
            case QChar::DirR:
            case QChar::DirAL:
                return {i, false};
            default:
                break;
        }
        if (c > 0xffff) ++i;
    }
    return {};
}

// Count of characters that may reorder in a left-to-right line or whose width depends on
// position (tabs).
int reordering_characters(QStringView text) {
    // Nothing below Hebrew (U+0590) reorders; of those, only the tab has a variable width.
    const auto plain = [](char16_t c) { return (c < 0x0590) & (c != u'\t'); };
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (plain(text[i].unicode())) {
            i = skip_plain(text, i, text.size(), plain);
            if (i >= text.size()) break;
        }
        const char32_t c = code_point_at(text, i);
        if (c == u'\t') ++count;
        if (c < 0x0590) continue;
        if (c > 0xffff) ++i;
        switch (QChar::direction(c)) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
            case QChar::DirFSI:
                ++count;
                break;
            default:
                break;
        }
    }
    return count;
}

bool strong_is_right_to_left(QStringView text, int at) {
    if (at < 0) return false;
    const QChar::Direction direction = QChar::direction(code_point_at(text, at));
    return direction == QChar::DirR || direction == QChar::DirAL;
}

}  // namespace

QString editable_line::selected_text() const {
    return text_.sliced(selection_start(), selection_end() - selection_start());
}

line_change editable_line::set_text(const QString& text) {
    line_change edit{0, text_, text};
    if (text.size() < huge_insert) {
        text_ = text;
    } else {
        // An own copy with spare room; sharing the caller's would copy it all on the first key.
        text_ = unwritten_text(text.size());
        std::copy(text.begin(), text.end(), text_.data());
    }
    direction_known_ = false;
    reordering_ = reordering_characters(text_);
    cursor_ = anchor_ = static_cast<int>(text_.size());
    history_.clear();
    done_ = 0;
    open_step_ = false;
    if (edit.removed == edit.inserted) return {};
    note_edit(0, static_cast<int>(edit.removed.size()), static_cast<int>(edit.inserted.size()));
    return edit;
}

void editable_line::splice(int position, int removed, const QString& inserted) {
    const qsizetype size = text_.size() - removed + inserted.size();
    if (inserted.size() < huge_insert || (text_.isDetached() && size <= text_.capacity())) {
        text_.replace(position, removed, inserted);
        return;
    }
    // A huge paste goes into new memory: see unwritten_text().
    QString spliced = unwritten_text(size);
    QChar* out = spliced.data();
    const auto copy = [&out](QStringView part) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    };
    copy(QStringView(text_).first(position));
    copy(inserted);
    copy(QStringView(text_).sliced(position + removed));
    text_ = std::move(spliced);
}

void editable_line::note_edit(int position, int removed, int inserted) {
    last_edit_ = {last_edit_.number + 1, position, removed, inserted};
}

line_change editable_line::replace(int start, int end, const QString& text, kind how) {
    if (start == end && text.isEmpty()) return {};
    line_change edit{start, text_.sliced(start, end - start), text};
    history_.resize(done_);  // a new edit drops what could be redone
    const bool merges =
        open_step_ && how != kind::other && !history_.empty() && history_.back().how == how && [&] {
            const line_change& last = history_.back().edit;
            switch (how) {
                case kind::typing:
                    return edit.removed.isEmpty() && start == last.position + last.inserted.size();
                case kind::backspacing:
                    return last.inserted.isEmpty() && end == last.position;
                case kind::deleting:
                    return last.inserted.isEmpty() && start == last.position;
                case kind::other:
                    break;
            }
            return false;
        }();
    if (merges) {
        line_change& last = history_.back().edit;
        if (how == kind::typing) last.inserted += text;
        if (how == kind::backspacing) {
            last.removed.prepend(edit.removed);
            last.position = start;
        }
        if (how == kind::deleting) last.removed += edit.removed;
    } else {
        history_.push_back({edit, cursor_, anchor_, how});
        ++done_;
    }
    count_reordering(edit.removed, text);
    splice(start, end - start, text);
    note_edit(start, end - start, static_cast<int>(text.size()));
    direction_after_edit(start, end - start, static_cast<int>(text.size()));
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    open_step_ = how != kind::other;
    return edit;
}

// Rescans only the edited part and what it uncovers; the text before it held no strong letter
// or isolate. An isolate makes the next query search from the beginning.
void editable_line::direction_after_edit(int start, int removed, int inserted) {
    if (!direction_known_) return;
    // One unit either side: a surrogate pair may have been joined or split.
    int from = std::max(0, start - 1);
    if (from > 0 && text_[from].isLowSurrogate() && text_[from - 1].isHighSurrogate()) --from;
    const int to = std::min(static_cast<int>(text_.size()), start + inserted + 1);
    if (strong_at_ >= 0 && strong_at_ < from) return;  // the strong letter stands before it
    const int old_strong = strong_at_;
    const strong_search found = find_strong(text_, from, to);
    if (found.isolate) {
        direction_known_ = false;
    } else if (found.at >= 0) {
        strong_at_ = found.at;
    } else if (old_strong >= start + removed) {
        strong_at_ = old_strong + inserted - removed;  // still there, further along
    } else if (old_strong >= 0) {
        // The strong letter was removed: search on from the edit.
        const strong_search next = find_strong(text_, to, static_cast<int>(text_.size()));
        strong_at_ = next.at;
        if (next.isolate) direction_known_ = false;
    } else {
        strong_at_ = -1;
    }
}

bool editable_line::reorders(QStringView text) {
    return reordering_characters(text) > 0;
}

void editable_line::count_reordering(QStringView removed, QStringView inserted) {
    reordering_ =
        std::max(0, reordering_ - reordering_characters(removed) + reordering_characters(inserted));
}

bool editable_line::right_to_left() const {
    if (!direction_known_) {
        // An isolate before the first strong letter: search the whole text, as Qt does.
        const strong_search found = find_strong(text_, 0, static_cast<int>(text_.size()));
        if (found.isolate) return text_.isRightToLeft();
        strong_at_ = found.at;
        direction_known_ = true;
    }
    return strong_is_right_to_left(text_, strong_at_);
}

bool editable_line::right_to_left_with(int position, QStringView composed) const {
    if (composed.isEmpty()) return right_to_left();
    const bool rtl = right_to_left();
    if (!direction_known_ || position > text_.size()) {
        QString shown = text_;
        shown.insert(std::clamp(position, 0, static_cast<int>(shown.size())), composed);
        return shown.isRightToLeft();
    }
    if (strong_at_ >= 0 && strong_at_ < position) return rtl;
    const strong_search found = find_strong(composed, 0, static_cast<int>(composed.size()));
    if (found.isolate) {
        QString shown = text_;
        shown.insert(position, composed);
        return shown.isRightToLeft();
    }
    if (found.at >= 0) return strong_is_right_to_left(composed, found.at);
    return rtl;
}

line_change editable_line::insert(const QString& text, bool typed) {
    return replace(selection_start(), selection_end(), text, typed ? kind::typing : kind::other);
}

line_change editable_line::remove_selection() {
    return replace(selection_start(), selection_end(), {}, kind::other);
}

line_change editable_line::remove_previous_character() {
    if (has_selection()) return remove_selection();
    if (cursor_ == 0) return {};
    // Backspace removes one code point, so marks go one by one, as in other line edits.
    int start = cursor_ - 1;
    if (start > 0 && text_[start].isLowSurrogate() && text_[start - 1].isHighSurrogate()) --start;
    return replace(start, cursor_, {}, kind::backspacing);
}

line_change editable_line::remove_next_character() {
    if (has_selection()) return remove_selection();
    if (cursor_ == text_.size()) return {};
    return replace(cursor_, next_character(cursor_), {}, kind::deleting);
}

line_change editable_line::remove_previous_word() {
    if (!has_selection()) move_to(previous_word(cursor_), true);
    return remove_selection();
}

line_change editable_line::remove_next_word() {
    if (!has_selection()) move_to(next_word(cursor_), true);
    return remove_selection();
}

line_change editable_line::remove_selection_for_typing() {
    return replace(selection_start(), selection_end(), {}, kind::typing);
}

void editable_line::move_to(int position, bool extend) {
    position = std::clamp(position, 0, static_cast<int>(text_.size()));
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
    const int next = std::min(position + 1, length);
    const int start = previous_word(next);
    int end = next_word(start);
    // QLineEdit trims by the text's own white space, not by what shows as space.
    while (end > position && end > start && text_[end - 1].isSpace()) --end;
    select(start, end);
}

// Next or previous user-visible character boundary, within character_reach.
int editable_line::character_boundary(int position, bool forward) const {
    const int length = static_cast<int>(text_.size());
    const int from = std::max(0, position - character_reach);
    const int to = std::min(length, position + character_reach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + from, to - from);
    finder.setPosition(position - from);
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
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

// Characters besides white space at which QLineEdit stops a word move.
bool editable_line::at_word_separator(int position) const {
    switch (text_[position].unicode()) {
        case '.':
        case ',':
        case '?':
        case '!':
        case '@':
        case '#':
        case '$':
        case ':':
        case ';':
        case '-':
        case '<':
        case '>':
        case '[':
        case ']':
        case '(':
        case ')':
        case '{':
        case '}':
        case '=':
        case '/':
        case '+':
        case '%':
        case '&':
        case '^':
        case '*':
        case '\'':
        case '"':
        case '`':
        case '~':
        case '|':
        case '\\':
        case '\t':
            return true;
        default:
            return false;
    }
}

// Start of the next word: past this word (or run of separators) and the space after it.
int editable_line::next_word(int position) const {
    const int length = static_cast<int>(text_.size());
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

// Start of this word, or of the previous one when already at a word's start.
int editable_line::previous_word(int position) const {
    while (position > 0 && is_space(text_[position - 1])) --position;
    if (position > 0 && at_word_separator(position - 1)) {
        --position;
        while (position > 0 && at_word_separator(position - 1)) --position;
    } else {
        while (position > 0 && !is_space(text_[position - 1]) && !at_word_separator(position - 1)) {
            --position;
        }
    }
    return position;
}

line_change editable_line::undo() {
    if (!can_undo()) return {};
    const record& step = history_[--done_];
    const line_change& done = step.edit;
    count_reordering(done.inserted, done.removed);
    splice(done.position, static_cast<int>(done.inserted.size()), done.removed);
    note_edit(done.position, static_cast<int>(done.inserted.size()),
              static_cast<int>(done.removed.size()));
    direction_after_edit(done.position, static_cast<int>(done.inserted.size()),
                         static_cast<int>(done.removed.size()));
    cursor_ = step.cursor_before;
    anchor_ = step.anchor_before;
    open_step_ = false;
    return {done.position, done.inserted, done.removed};
}

line_change editable_line::redo() {
    if (!can_redo()) return {};
    const line_change& edit = history_[done_++].edit;
    count_reordering(edit.removed, edit.inserted);
    splice(edit.position, static_cast<int>(edit.removed.size()), edit.inserted);
    note_edit(edit.position, static_cast<int>(edit.removed.size()),
              static_cast<int>(edit.inserted.size()));
    direction_after_edit(edit.position, static_cast<int>(edit.removed.size()),
                         static_cast<int>(edit.inserted.size()));
    cursor_ = anchor_ = edit.position + static_cast<int>(edit.inserted.size());
    open_step_ = false;
    return edit;
}

}  // namespace tallisk
