#include "shown_line.h"

#include <algorithm>

#include <QPainter>
#include <QTextLine>

namespace tallisk {
namespace {

// How close the caret may come to either end of a laid-out stretch that is not the end of the
// text before the stretch moves: far more than a field's width of even the narrowest letters.
constexpr int stretch_margin = shown_line::whole_limit / 4;

// As a line edit shows it: control characters and line or paragraph separators would draw as
// boxes or break the line, so they show as spaces. The text itself keeps them.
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
}

void shown_line::text_changed() {
    dirty_ = true;
}

void shown_line::set_composition(int position, const QString& text, int cursor_in_text) {
    composition_position_ = text.isEmpty() ? -1 : position;
    composition_ = text;
    composition_cursor_ = cursor_in_text;
    dirty_ = true;
}

// A start that does not split a surrogate pair and, within reason, keeps a letter with its
// combining marks.
int shown_line::snapped_start(const QString& text, int position) const {
    const int length = static_cast<int>(text.size());
    position = std::clamp(position, 0, length);
    if (position > 0 && position < length && text[position].isLowSurrogate()) --position;
    for (int steps = 0; steps < 16 && position > 0 && position < length && text[position].isMark();
         ++steps) {
        --position;
    }
    return position;
}

void shown_line::lay_out(const QString& text, int start) {
    const int length = static_cast<int>(text.size());
    start_ = length <= whole_limit ? 0 : snapped_start(text, start);
    end_ = std::min(length, start_ + whole_limit);
    if (end_ < length && text[end_].isLowSurrogate()) ++end_;
    for (int steps = 0; steps < 16 && end_ < length && text[end_].isMark(); ++steps) ++end_;

    layout_.setFont(font_);
    layout_.setText(shown_characters(QStringView(text).sliced(start_, end_ - start_)));
    QTextOption option = layout_.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    if (composition_position_ >= start_ && composition_position_ <= end_) {
        layout_.setPreeditArea(composition_position_ - start_, composition_);
    } else {
        layout_.setPreeditArea(-1, {});
    }
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
    dirty_ = false;
}

void shown_line::show_caret(const QString& text, int cursor, int width, int cursor_width) {
    const int length = static_cast<int>(text.size());
    const bool near_an_end = (start_ > 0 && cursor < start_ + stretch_margin) ||
                             (end_ < length && cursor > end_ - stretch_margin) ||
                             cursor < start_ || cursor > end_;
    if (length > whole_limit && near_an_end) {
        const bool text_kept = !dirty_;
        lay_out(text, cursor - whole_limit / 2);
        if (text_kept && last_cursor_ >= start_ && last_cursor_ <= end_) {
            // The caret came from within the new stretch: keep the view where it was, as if
            // the whole text were laid out.
            scroll_ = qRound(x_of(last_cursor_)) - last_caret_in_box_;
        } else {
            // From far away: the caret enters at the edge it passed.
            scroll_ = qRound(x_of(cursor)) - (cursor >= last_cursor_ ? width - 1 : 0);
        }
    } else if (dirty_ || end_ > length) {
        lay_out(text, start_);
    }

    // The scrolling of a line edit, in whole pixels so that the text is drawn at the same
    // places: the whole text from the left edge while it fits, otherwise the caret just inside
    // the edge it passed, and no empty room after the text's end.
    const int caret = qRound(x_of(cursor));
    const int used = qRound(layout_.lineAt(0).naturalTextWidth()) + 1 + cursor_width;
    const bool whole = start_ == 0 && end_ == length;
    if (whole && used <= width) {
        scroll_ = 0;
    } else if (caret - scroll_ >= width) {
        scroll_ = caret - width + 1;
    } else if (caret - scroll_ < 0 && scroll_ < used) {
        scroll_ = caret;
    } else if (end_ == length && used - scroll_ < width) {
        scroll_ = used - width + 1;
    }
    scroll_ = std::max(0, scroll_);
    last_cursor_ = cursor;
    last_caret_in_box_ = caret - scroll_;
}

int shown_line::position_at(qreal x, bool on_character) const {
    if (layout_.lineCount() == 0) return start_;
    int position = layout_.lineAt(0).xToCursor(
        x + scroll_, on_character ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    if (composition_position_ >= start_ && position > composition_position_ - start_) {
        position = std::max(composition_position_ - start_,
                            position - static_cast<int>(composition_.size()));
    }
    return start_ + position;
}

qreal shown_line::x_of(int position) const {
    if (layout_.lineCount() == 0) return 0;
    int in_stretch = std::clamp(position, start_, end_) - start_;
    if (composition_position_ >= 0 && position == composition_position_) {
        in_stretch += composition_cursor_;
    } else if (composition_position_ >= 0 && position > composition_position_) {
        in_stretch += static_cast<int>(composition_.size());
    }
    return layout_.lineAt(0).cursorToX(in_stretch);
}

qreal shown_line::box_x_of(int position) const {
    return x_of(position) - scroll_;
}

qreal shown_line::ascent() const {
    return layout_.lineCount() == 0 ? 0 : layout_.lineAt(0).ascent();
}

void shown_line::draw(QPainter& painter, const QPointF& line_top_left, const QRectF& clip,
                      const look& look) const {
    if (layout_.lineCount() == 0) return;
    const QPointF origin = line_top_left - QPointF(scroll_, 0);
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
    layout_.draw(&painter, origin, selections, clip);
    if (look.cursor_width > 0 && look.cursor >= start_ && look.cursor <= end_) {
        int in_stretch = look.cursor - start_;
        if (composition_position_ == look.cursor) in_stretch += composition_cursor_;
        layout_.drawCursor(&painter, origin, in_stretch, look.cursor_width);
    }
}

}  // namespace tallisk
