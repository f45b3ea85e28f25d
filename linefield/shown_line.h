#pragma once

#include <memory>

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace tallisk {

// The part of a one-line field's text that can be seen, laid out and scrolled as a Qt line edit
// lays out and scrolls its whole line.
//
// A text of up to `whole_limit` code units is laid out whole, as any line edit does. A longer
// one is laid out only in a stretch of a few thousand code units around the caret, so that a
// keystroke, a blink or a repaint costs the same for a text of a megabyte as for a short one.
// The stretch starts where a layout of the whole text starts an item (of a text in one script
// and direction), so that it is shaped and hit-tested as the whole line is.
//
// Text that mixes directions is laid out whole up to `exact_limit` code units (see
// set_directions()).
//
// Everything is measured in the x of the whole line, as if it were laid out whole: the
// stretch knows where its left edge stands on that line (`left_`) and how much of the line
// lies right of it (`right_`). Both are kept exact as the stretch moves along with the caret
// (measured where the old and the new stretch overlap) and across edits inside it (which move
// neither). Where they cannot be carried over (the text replaced or pasted over beyond the
// stretch, a far jump of the caret, a change of direction), they are measured on a layout of
// the whole text once, for a text of up to `exact_limit` code units; past that, their sub-pixel
// part is left out and they are estimated, so the text may stand a fraction of a pixel from
// where a whole layout would put it: no line edit can hold such a text (at most 32,767
// characters), and the caret, the clicks and the drawing still agree with one another.
//
// Positions are in the whole text; x coordinates are relative to the left edge of the line's
// box.
class shown_line {
public:
    static constexpr int whole_limit = 4096;
    static constexpr int exact_limit = 65536;

    void set_font(const QFont& font);
    // `removed` code units at `position` gave way to `inserted` ones.
    void text_changed(int position, int removed, int inserted);
    // The direction of the paragraph as shown (with any composition), and the direction the
    // line is aligned by when it fits (that of the text alone, as a line edit takes it).
    // With `mixed` (the text may reorder, or the paragraph reads from right to left), the
    // bidirectional algorithm may move any part of the line at an edit anywhere, and place
    // text near the caret by letters far from it (and a tab's width depends on where it
    // stands on the whole line): the line is then laid out whole, as a line edit lays it
    // out, up to `exact_limit` code units.
    void set_directions(Qt::LayoutDirection paragraph, Qt::LayoutDirection alignment, bool mixed);
    // Text being composed by an input method, shown at `position` but not yet part of the text,
    // drawn in the input method's `formats` (their positions counted from the composition's
    // start), as it marks what is still composed and which segment a conversion replaces.
    void set_composition(int position, const QString& text, int cursor_in_text,
                         const QList<QTextLayout::FormatRange>& formats = {});
    bool composing() const { return composition_position_ >= 0; }
    int composition_position() const { return composition_position_; }
    const QString& composition_text() const { return composition_; }
    // Where x falls in the composition, from 0 at its start to its length at its end; -1
    // outside it, as a line edit hands a click there to the input method.
    int composition_offset_at(qreal x) const;

    // Lays out the stretch that the caret needs; cheap when nothing changed.
    void lay_out_around(const QString& text, int cursor);
    // A line edit's scrolling, run as it runs it, when the line is painted: keeps the caret in
    // a box `width` wide, the whole line by its alignment while it fits, and no room after
    // the end of a line that does not.
    void scroll_to(int cursor, int width);

    // The caret position nearest to x in the box (in the composition: its position); with
    // `on_character`, the position before the character under x.
    int position_at(qreal x, bool on_character = false) const;
    // The x in the box of a caret position (after the composition's caret when the position
    // is the composition's), clamped to the stretch laid out.
    int box_x_of(int position) const;
    qreal ascent() const;
    // The height of what the stretch shows, composition included, as font metrics bound it:
    // letters of a taller fallback font (Hebrew, Chinese) make it taller than the font's.
    int text_height() const { return text_height_; }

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
    // Lays out text[start, end) with the composition where it falls.
    void lay_out(QTextLayout& layout, const QString& text, int start, int end) const;
    int snapped_end(const QString& text, int position) const;
    // A text position as a position in a layout of text[start, ...), with the composition
    // inside; with `after_composition`, past the composition's caret.
    int in_layout(int position, int start, bool after_composition) const;
    // The place in the stretch's layout nearest to x among the few up to `from`; with
    // `on_character`, the place before the character under x.
    int nearest_place(int from, qreal x, bool on_character) const;
    // The x in the stretch laid out of a caret position.
    qreal x_of(int position) const;
    qreal stretch_width() const;
    // The stretch as placed still fits a text of `length`, not grown too long, and holds the
    // caret.
    bool holds(int cursor, int length) const;
    // Places the stretch anew around the caret and finds where it stands on the whole line.
    void place(const QString& text, int cursor);
    // Takes text_height_ for the stretch as laid out.
    void measure_height(const QString& text);

    QFont font_;
    Qt::LayoutDirection paragraph_ = Qt::LeftToRight;
    Qt::LayoutDirection alignment_ = Qt::LeftToRight;
    bool mixed_ = false;
    std::unique_ptr<QTextLayout> layout_ = std::make_unique<QTextLayout>();
    bool dirty_ = true;  // the text or the look changed since the stretch was laid out
    int start_ = 0;      // the stretch laid out: text[start_, end_)
    int end_ = 0;
    int length_ = 0;       // of the whole text
    qreal left_ = 0;       // the whole line's x at the stretch's left edge
    qreal right_ = 0;      // how much of the whole line lies right of the stretch
    bool placed_ = false;  // left_ and right_ hold for the stretch as it stands in the text
    int hscroll_ = 0;      // the whole line's x at the box's left edge, as a line edit's
    int text_height_ = 0;
    int composition_position_ = -1;
    QString composition_;
    int composition_cursor_ = 0;
    QList<QTextLayout::FormatRange> composition_formats_;
};

}  // namespace tallisk
