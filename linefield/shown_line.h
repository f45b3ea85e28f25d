#pragma once

#include <memory>

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace tallisk {

// The visible part of a one-line field, laid out and scrolled as QLineEdit does its whole line.
// Texts over `whole_limit` code units are laid out only in a stretch around the caret, starting
// on an item boundary so that shaping and hit-testing match the whole line; mixed-direction
// text is laid out whole up to `exact_limit`. All x values are whole-line x: `left_`/`right_`
// are carried exactly as the stretch moves, else measured once up to `exact_limit`, else
// estimated (sub-pixel off, far beyond QLineEdit's 32,767-character limit).
// Positions are in the whole text; x is relative to the line box's left edge.
class shown_line {
public:
    static constexpr int whole_limit = 4096;
    static constexpr int exact_limit = 65536;

    void set_font(const QFont& font);
    void text_changed(int position, int removed, int inserted);
    // `alignment` is the text's own direction. With `mixed`, bidi (or a tab) can make any edit
    // move far text, so the line is laid out whole up to `exact_limit` code units.
    void set_directions(Qt::LayoutDirection paragraph, Qt::LayoutDirection alignment, bool mixed);
    // An input method's composition shown at `position`, not yet in the text; `formats`
    // count from the composition's start.
    void set_composition(int position, const QString& text, int cursor_in_text,
                         const QList<QTextLayout::FormatRange>& formats = {});
    bool composing() const { return composition_position_ >= 0; }
    int composition_position() const { return composition_position_; }
    const QString& composition_text() const { return composition_; }
    // Offset of x within the composition, or -1 outside it.
    int composition_offset_at(qreal x) const;

    // Cheap when nothing changed.
    void lay_out_around(const QString& text, int cursor);
    // QLineEdit's scrolling, run at paint time: keeps the caret in a box `width` wide.
    void scroll_to(int cursor, int width);

    // Nearest caret position to x (the composition counts as its position); with
    // `on_character`, the position before the character under x.
    int position_at(qreal x, bool on_character = false) const;
    // Clamped to the stretch; at the composition, after its caret.
    int box_x_of(int position) const;
    qreal ascent() const;
    // Fallback fonts (Hebrew, Chinese) can make this taller than the font's height.
    int text_height() const { return text_height_; }

    // How to draw: the selection's colours, and the caret when `cursor_width` > 0.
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
    // A text position in a layout of text[start, ...) that includes the composition.
    int in_layout(int position, int start, bool after_composition) const;
    // Nearest place to x among the few up to `from`.
    int nearest_place(int from, qreal x, bool on_character) const;
    // In the stretch's layout.
    qreal x_of(int position) const;
    qreal stretch_width() const;
    // The current stretch still fits, is not too long, and holds the caret.
    bool holds(int cursor, int length) const;
    // Places a new stretch around the caret and finds its whole-line x.
    void place(const QString& text, int cursor);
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
    int hscroll_ = 0;      // the whole line's x at the box's left edge
    int text_height_ = 0;
    int composition_position_ = -1;
    QString composition_;
    int composition_cursor_ = 0;
    QList<QTextLayout::FormatRange> composition_formats_;
};

}  // namespace tallisk
