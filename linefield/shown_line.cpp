#include "shown_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

namespace tallisk {
namespace {

// How near the caret may get to an inner end of the laid-out stretch before it moves;
// far wider than a field of the narrowest letters.
constexpr int stretch_margin = shown_line::whole_limit / 4;
// QTextLayout cuts a run of one script and direction into items of this many code units.
constexpr int item_length = 4096;
// Minimum reach of a new stretch on each side of the caret; past the margin, so it moves rarely.
constexpr int stretch_reach = stretch_margin + shown_line::whole_limit / 16;
// A stretch grown past this by edits inside it is placed anew.
constexpr int longest_stretch = shown_line::whole_limit * 2;

// Control characters and line/paragraph separators show as spaces, as in QLineEdit.
QString shown_characters(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t') || code == QChar::LineSeparator ||
            code == QChar::ParagraphSeparator || code == QChar::ObjectReplacementCharacter) {
            c = QLatin1Char(' ');
        }
    }
    return shown;
}

}  // namespace

void shown_line::set_font(const QFont& font) {
    font_ = font;
    dirty_ = true;
    placed_ = false;
}

void shown_line::text_changed(int position, int removed, int inserted) {
    length_ += inserted - removed;
    // An edit inside the stretch leaves its ends in place.
    if (placed_ && position >= start_ && position + removed <= end_) {
        end_ += inserted - removed;
    } else {
        placed_ = false;
    }
    dirty_ = true;
}

void shown_line::set_directions(Qt::LayoutDirection paragraph, Qt::LayoutDirection alignment,
                                bool mixed) {
    alignment_ = alignment;
    mixed = mixed || paragraph == Qt::RightToLeft;
    if (paragraph == paragraph_ && mixed == mixed_) return;
    paragraph_ = paragraph;
    mixed_ = mixed;
    dirty_ = true;
    placed_ = false;
}

void shown_line::set_composition(int position, const QString& text, int cursor_in_text,
                                 const QList<QTextLayout::FormatRange>& formats) {
    const int position_now = text.isEmpty() ? -1 : position;
    const QList<QTextLayout::FormatRange> formats_now =
        position_now < 0 ? QList<QTextLayout::FormatRange>{} : formats;
    if (position_now == composition_position_ && text == composition_ &&
        cursor_in_text == composition_cursor_ && formats_now == composition_formats_) {
        return;
    }
    // The composition is at the caret, inside the stretch, so its ends stay put.
    composition_position_ = position_now;
    composition_ = text;
    composition_cursor_ = cursor_in_text;
    composition_formats_ = formats_now;
    dirty_ = true;
}

// A stretch end that splits no surrogate pair and, within reason, no letter from its marks;
// preferably at a nearby space, so no letter is shaped differently at the edge.
int shown_line::snapped_end(const QString& text, int position) const {
    const int length = static_cast<int>(text.size());
    position = std::clamp(position, 0, length);
    for (int on = 0; on < 32 && position + on < length; ++on) {
        if (text[position + on].isSpace()) return position + on;
    }
    if (position < length && text[position].isLowSurrogate()) ++position;
    for (int steps = 0; steps < 16 && position < length && text[position].isMark(); ++steps) {
        ++position;
    }
    return position;
}

void shown_line::lay_out(QTextLayout& layout, const QString& text, int start, int end) const {
    layout.setFont(font_);
    layout.setText(shown_characters(QStringView(text).sliced(start, end - start)));
    QTextOption option = layout.textOption();
    option.setTextDirection(paragraph_);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    if (composition_position_ >= start && composition_position_ <= end) {
        layout.setPreeditArea(composition_position_ - start, composition_);
        // Formats count from the composition's start; parts outside the stretch are dropped.
        const int shown_length = end - start + static_cast<int>(composition_.size());
        for (QTextLayout::FormatRange range : composition_formats_) {
            const int from = std::max(0, composition_position_ - start + range.start);
            const int to =
                std::min(shown_length, composition_position_ - start + range.start + range.length);
            if (from >= to) continue;
            range.start = from;
            range.length = to - from;
            formats.append(range);
        }
    } else {
        layout.setPreeditArea(-1, {});
    }
    layout.setFormats(formats);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

int shown_line::in_layout(int position, int start, bool after_composition) const {
    int in = position - start;
    if (composition_position_ >= 0 && composition_position_ >= start) {
        if (position > composition_position_) {
            in += static_cast<int>(composition_.size());
        } else if (position == composition_position_ && after_composition) {
            in += composition_cursor_;
        }
    }
    return in;
}

qreal shown_line::stretch_width() const {
    return layout_->lineCount() == 0 ? 0 : layout_->lineAt(0).naturalTextWidth();
}

void shown_line::lay_out_around(const QString& text, int cursor) {
    const int length = static_cast<int>(text.size());
    if (length != length_) {
        length_ = length;
        placed_ = false;
    }
    cursor = std::clamp(cursor, 0, length);
    if (length <= (mixed_ ? exact_limit : whole_limit)) {
        if (dirty_ || !placed_ || start_ != 0 || end_ != length) {
            lay_out(*layout_, text, 0, length);
            start_ = 0;
            end_ = length;
            left_ = right_ = 0;
            placed_ = true;
            dirty_ = false;
            measure_height(text);
        }
        return;
    }
    const bool in_place = holds(cursor, length) &&
                          !(start_ > 0 && cursor < start_ + stretch_margin) &&
                          !(end_ < length && cursor > end_ - stretch_margin);
    if (in_place) {
        if (dirty_) {
            lay_out(*layout_, text, start_, end_);
            dirty_ = false;
            measure_height(text);
        }
        return;
    }
    place(text, cursor);
    measure_height(text);
}

bool shown_line::holds(int cursor, int length) const {
    return placed_ && start_ >= 0 && start_ <= end_ && end_ <= length &&
           end_ - start_ <= longest_stretch && cursor >= start_ && cursor <= end_;
}

void shown_line::measure_height(const QString& text) {
    // Height of text and composition, which QLineEdit uses to centre its line.
    QString shown = text.sliced(start_, end_ - start_);
    if (composition_position_ >= start_ && composition_position_ <= end_) shown += composition_;
    text_height_ = QFontMetrics(font_).boundingRect(shown).height();
}

void shown_line::place(const QString& text, int cursor) {
    const int length = static_cast<int>(text.size());
    // Start on an item boundary of the whole line (see item_length) so a single-script line,
    // as a number is, gets the same items, and so the same hit-testing, as when laid out whole.
    const int start = std::max(0, cursor - stretch_reach) / item_length * item_length;
    const int end = std::min(length, snapped_end(text, cursor + stretch_reach));
    auto fresh = std::make_unique<QTextLayout>();
    lay_out(*fresh, text, start, end);
    const QTextLine line = fresh->lineAt(0);
    const qreal width = line.naturalTextWidth();
    const qreal x = line.cursorToX(in_layout(cursor, start, false));

    bool measured = false;
    if (holds(cursor, length)) {
        // The old stretch still holds the caret, whose x on the whole line is unchanged.
        if (dirty_) lay_out(*layout_, text, start_, end_);
        const qreal whole_width = left_ + stretch_width() + right_;
        left_ += layout_->lineAt(0).cursorToX(in_layout(cursor, start_, false)) - x;
        right_ = whole_width - left_ - width;
        measured = true;
    } else if (length <= exact_limit) {
        QTextLayout whole;
        lay_out(whole, text, 0, length);
        const QTextLine whole_line = whole.lineAt(0);
        left_ = whole_line.cursorToX(in_layout(cursor, 0, false)) - x;
        right_ = whole_line.naturalTextWidth() - left_ - width;
        measured = true;
    }
    if (!measured) {
        // Estimated: only the line's far ends depend on it.
        const qreal average = QFontMetricsF(font_).averageCharWidth();
        const qreal before = start == 0 ? 0 : qRound(start * average);
        const qreal after = end == length ? 0 : qRound((length - end) * average);
        const bool rtl = paragraph_ == Qt::RightToLeft;
        left_ = rtl ? after : before;
        right_ = rtl ? before : after;
    }
    layout_ = std::move(fresh);
    start_ = start;
    end_ = end;
    placed_ = true;
    dirty_ = false;
}

void shown_line::scroll_to(int cursor, int width) {
    // QLineEdit::paintEvent's horizontal scrolling, in whole-line pixels.
    const int caret = qRound(left_ + x_of(cursor));
    const int used = qRound(left_ + stretch_width() + right_) + 1;
    if (used <= width) {
        hscroll_ = alignment_ == Qt::RightToLeft ? used - width + 1 : 0;
    } else if (caret - hscroll_ >= width) {
        hscroll_ = caret - width + 1;
    } else if (caret - hscroll_ < 0 && hscroll_ < used) {
        hscroll_ = caret;
    } else if (used - hscroll_ < width) {
        hscroll_ = used - width + 1;
    } else {
        hscroll_ = std::max(0, hscroll_);
    }
}

int shown_line::position_at(qreal x, bool on_character) const {
    if (layout_->lineCount() == 0) return start_;
    const QTextLine line = layout_->lineAt(0);
    const qreal in_stretch = x + hscroll_ - left_;
    int position = line.xToCursor(in_stretch, on_character ? QTextLine::CursorOnCharacter
                                                           : QTextLine::CursorBetweenCharacters);
    // QTextLine can answer past the line's end over a multi-unit character in a right-to-left
    // run of digits, punctuation or emoji; then take the nearest of the last few places.
    const int shown_length =
        static_cast<int>(layout_->text().size() + layout_->preeditAreaText().size());
    if (position > shown_length) position = nearest_place(shown_length, in_stretch, on_character);
    const bool whole = start_ == 0 && end_ == length_;
    const auto lies_there = [&](int at) {
        const qreal before = line.cursorToX(layout_->previousCursorPosition(at));
        const qreal after = line.cursorToX(layout_->nextCursorPosition(at));
        return in_stretch >= before - 1 && in_stretch <= after + 1;
    };
    const bool far =
        std::abs(line.cursorToX(position) - in_stretch) > 2 * QFontMetricsF(font_).height();
    if (!mixed_ && !whole && far && !lies_there(position)) {
        // Over a letter with a combining mark QTextLine can answer its item's far end, and
        // past a script change items differ from the whole line's; bisect (x grows left to right).
        int low = 0;
        int high = layout_->text().size() + static_cast<int>(composition_.size());
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (line.cursorToX(middle) <= in_stretch) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        if (!layout_->isValidCursorPosition(low)) low = layout_->previousCursorPosition(low);
        const int next = layout_->nextCursorPosition(low);
        position = !on_character && next != low &&
                           in_stretch - line.cursorToX(low) > line.cursorToX(next) - in_stretch
                       ? next
                       : low;
    }
    if (composition_position_ >= start_ && position > composition_position_ - start_) {
        position = std::max(composition_position_ - start_,
                            position - static_cast<int>(composition_.size()));
    }
    return std::clamp(start_ + position, start_, end_);
}

int shown_line::nearest_place(int from, qreal x, bool on_character) const {
    const QTextLine line = layout_->lineAt(0);
    // QTextLine overshot by a character or two; the right place is within a few dozen back.
    constexpr int reach = 32;
    QList<int> places{from};
    for (int i = 0; i < reach && places.front() > 0; ++i) {
        places.prepend(layout_->previousCursorPosition(places.front()));
    }
    int nearest = from;
    qreal distance = std::numeric_limits<qreal>::max();
    for (qsizetype i = 0; i < places.size(); ++i) {
        const qreal at = line.cursorToX(places[i]);
        if (on_character && i + 1 < places.size()) {
            const qreal next = line.cursorToX(places[i + 1]);
            if (x >= std::min(at, next) && x < std::max(at, next)) return places[i];
        }
        if (std::abs(at - x) < distance) {
            distance = std::abs(at - x);
            nearest = places[i];
        }
    }
    return nearest;
}

int shown_line::composition_offset_at(qreal x) const {
    if (composition_position_ < start_ || composition_position_ > end_ ||
        layout_->lineCount() == 0) {
        return -1;
    }
    const int at =
        layout_->lineAt(0).xToCursor(x + hscroll_ - left_) - (composition_position_ - start_);
    return at >= 0 && at <= composition_.size() ? at : -1;
}

qreal shown_line::x_of(int position) const {
    if (layout_->lineCount() == 0) return 0;
    return layout_->lineAt(0).cursorToX(
        in_layout(std::clamp(position, start_, end_), start_, true));
}

int shown_line::box_x_of(int position) const {
    // Rounded on the whole line, then scrolled, as QLineEdit places its caret.
    return qRound(left_ + x_of(position)) - hscroll_;
}

qreal shown_line::ascent() const {
    return layout_->lineCount() == 0 ? 0 : layout_->lineAt(0).ascent();
}

void shown_line::draw(QPainter& painter, const QPointF& line_top_left, const QRectF& clip,
                      const look& look) const {
    if (layout_->lineCount() == 0) return;
    const QPointF origin = line_top_left + QPointF(left_ - hscroll_, 0);
    QList<QTextLayout::FormatRange> selections;
    const int from = std::max(look.selection_start, start_);
    const int to = std::min(look.selection_end, end_);
    if (from < to) {
        QTextLayout::FormatRange range;
        range.start = from - start_;
        range.length = to - from;
        range.format.setBackground(look.selection_background);
        range.format.setForeground(look.selection_text);
        selections.append(range);
    }
    layout_->draw(&painter, origin, selections, clip);
    if (look.cursor_width > 0 && look.cursor >= start_ && look.cursor <= end_) {
        layout_->drawCursor(&painter, origin, in_layout(look.cursor, start_, true),
                            look.cursor_width);
    }
}

}  // namespace tallisk
