#pragma once

#include <memory>

#include <QBasicTimer>
#include <QClipboard>
#include <QPoint>
#include <QWidget>

#include "linefield/text_edit.h"

class QMenu;
class QStyleOptionFrame;

namespace tallisk {

class editable_line;
class field_announcements;
enum class field_command;
class shown_line;
struct line_change;

// A single-line text field for texts of any length, such as numbers of a million digits. It
// edits, selects and scrolls as a line edit of the desktop does, by keyboard, mouse,
// clipboard, drag and drop and input method, and its methods carry the names of QLineEdit's.
//
// Unlike a plain line edit:
// - It lays out and draws only the part of its text that can be seen, so that a text of
//   megabytes costs a keystroke, a blink or a repaint no more than a short one; that part
//   stands and scrolls where it would on the whole line (see shown_line). It has no length
//   limit and always holds the whole text.
// - It keeps its selection and caret while it does not have the focus, and keeps them again
//   when the focus comes back, however it comes (Tab, an access key, a click on a frame): a
//   button that takes the focus when clicked can still replace what the field had selected.
//   While it is away, the kept selection is drawn in the inactive highlight colours, so that
//   only the focused field looks active.
// - A paste, a drop or a middle-click paste takes only the first line of a multi-line text: a
//   number copied from a terminal or a spreadsheet cell comes with a line break, which would
//   make the text not a number with nothing to show why.
// - Its undo history keeps each edit once, not a record per character, and one undo takes
//   back one edit: a line edit merges an insert() (a keypad's digit) with the typing before.
// - A screen reader hears its focus before its caret, selection and text: what it raises
//   while away, or while its focus arrives, waits for Qt's focus event (field_announcements).
class line_field : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit line_field(QWidget* parent = nullptr);
    ~line_field() override;

    QString text() const;
    // Replaces the whole text and forgets the undo history; signals only a change.
    void setText(const QString& text);
    // As setText(), but signals `changed` also when the text stays the same.
    void set_text_and_signal(const QString& text);
    // Replaces the selection, or inserts at the caret, leaving the caret after the new text.
    void insert(const QString& text);
    // The last change of the text, so that a reader of a long text can follow it by its edits.
    text_edit last_edit() const;

    bool isReadOnly() const { return read_only_; }
    void setReadOnly(bool read_only);

    int cursorPosition() const;
    void setCursorPosition(int position);
    // The caret position nearest to a point of the field.
    int cursorPositionAt(const QPoint& point) const;
    // The caret's rectangle in the field's coordinates.
    QRect cursorRect() const;

    bool hasSelectedText() const;
    QString selectedText() const;
    // -1 when nothing is selected.
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;
    // Selects `length` characters from `start`, backwards for a negative length; the caret
    // goes to the far end.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // Inserts the first line of the clipboard's text (or of the primary selection) in place
    // of the selection, as a paste does.
    void paste_first_line(QClipboard::Mode mode = QClipboard::Clipboard);

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste() { paste_first_line(); }
    void clear() { setText({}); }

signals:
    void textChanged(const QString& text);
    // Once for every change of the text (typing, pasting, undo, insert()) and for every
    // set_text_and_signal().
    void changed();
    // The left mouse button was released over the field.
    void clicked();
    // The focus arrived in the field, for any reason but the return from a popup menu of
    // its own, after the field's selection and caret are back in place.
    void focus_arrived();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void replace_text(const QString& text, bool always_signal);
    void init_style_option(QStyleOptionFrame& option) const;
    QRect line_box() const;
    int caret_width() const;
    int position_at_x(qreal x) const;
    // Takes in an edit (or a caret move when `edit` is empty): tells the screen reader, moves
    // the view, repaints, restarts the blink and signals.
    void apply(const line_change& edit, bool always_signal = false);
    // After an edit or a move of the caret or selection: announces the caret, lays out the
    // line around it and restarts the blink.
    void caret_moved();
    // Tells a screen reader where the caret and selection are now, if they moved.
    void announce_caret();
    // Lays out the line around the caret, after a change of text, size or font, and repaints.
    void relayout();
    // What a line edit does before its caret moves: an input method's composition still
    // shown is committed, or dropped when the input method commits nothing.
    void end_composition();
    void move_caret(int position, bool extend);
    // The direction the text reads in, for the arrow keys: that of the text, or of the
    // keyboard while the text is empty, as a line edit takes it.
    bool reads_right_to_left() const;
    // The keyboard's direction, which an empty line takes; left to right without the focus.
    Qt::LayoutDirection keyboard_direction() const;
    void announce(const line_change& edit);
    // Runs what a key asks for (key_commands.h).
    void run(field_command command);
    void remove_selection_to_clipboard();
    void restart_blink();
    QMenu* create_menu();
    bool looks_focused() const;

    // The line's text, caret, selection and undo; and the stretch of it laid out on screen.
    std::unique_ptr<editable_line> line_;
    std::unique_ptr<shown_line> shown_;
    bool read_only_ = false;
    // The caret and selection that were last announced, to signal only real moves.
    int announced_cursor_ = 0;
    int announced_anchor_ = 0;
    std::unique_ptr<field_announcements> announcements_;

    QBasicTimer blink_;
    bool caret_shown_ = false;
    // The input method asked for no caret with its last event, as while it converts.
    bool composition_hides_caret_ = false;
    // The field's own popup menu has the focus; the field still looks focused.
    bool menu_open_ = false;

    // A press in the selection may start a drag; without one the release places the caret.
    bool drag_may_start_ = false;
    QPoint press_point_;
    QBasicTimer triple_click_;
    QPoint double_click_point_;
    // A drag over the field shows the caret where a drop would land, focused or not.
    bool drop_caret_ = false;
    // What a drag from this field carries and where it was taken from, while it runs.
    int dragged_from_ = -1;
    int dragged_length_ = 0;
};

}  // namespace tallisk
