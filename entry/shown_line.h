#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace tallisk {

// The part of a one-line field's text that can be seen, laid out and scrolled.
//
// A text of up to `whole_limit` code units is laid out whole, as any line edit does. A longer
// one is laid out only in a stretch of that many code units around the caret, which is moved
// along as the caret nears its ends, so that a keystroke, a blink or a repaint costs the same
// for a text of a megabyte as for a short one.
//
// Positions are in the whole text; x coordinates are relative to the left edge of the line's
// box, in which the caret is always kept.
class shown_line {
public:
    static constexpr int whole_limit = 4096;

    void set_font(const QFont& font);
    // The text changed or was replaced: the stretch is laid out again when next needed.
    void text_changed();
    // Text being composed by an input method, shown at `position` but not yet part of the text.
    void set_composition(int position, const QString& text, int cursor_in_text);

    // Lays out what is needed and scrolls so that the caret shows in a box `width` wide.
    void show_caret(const QString& text, int cursor, int width, int cursor_width);

    // The caret position nearest to x in the box; with `on_character`, the position before
    // the character under x.
    int position_at(qreal x, bool on_character = false) const;
    // The x in the box of a caret position, clamped to the stretch laid out.
    qreal box_x_of(int position) const;
    qreal ascent() const;

    // Draws the visible text, `selection_start` to `selection_end` in the given colours, and
    // the caret when `cursor_width` > 0.
    struct look {
        QBrush selection_background;
        QBrush selection_text;
        int selection_start = 0;
        int selection_end = 0;
        int cursor = 0;
        int cursor_width = 0;
    };
    void draw(QPainter& painter, const QPointF& line_top_left, const QRectF& clip,
              const look& look) const;

private:
    void lay_out(const QString& text, int start);
    int snapped_start(const QString& text, int position) const;
    // The x of a caret position in the stretch laid out.
    qreal x_of(int position) const;

    QFont font_;
    QTextLayout layout_;
    bool dirty_ = true;
    int start_ = 0;  // the first position laid out
    int end_ = 0;    // the last position laid out
    int scroll_ = 0;  // x in the stretch at the box's left edge
    // Where the caret stood when last shown: its position, and its x in the box.
    int last_cursor_ = 0;
    int last_caret_in_box_ = 0;
    int composition_position_ = -1;
    QString composition_;
    int composition_cursor_ = 0;
};

}  // namespace tallisk
