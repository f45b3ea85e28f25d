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

// A QLineEdit-like single-line field (same method names) for texts of any length, such as
// numbers of a million digits. Unlike QLineEdit:
// - It lays out only the visible stretch (shown_line), so megabytes edit as fast as a few digits.
// - It keeps caret and selection across focus changes, so a clicked button can replace the
//   selection; unfocused, the selection is drawn in inactive colours.
// - Paste and drop take only the first line: a number copied from a terminal or cell ends in
//   a line break.
// - Each insert() is its own undo step rather than merging with the typing before it.
// - Screen-reader events wait until Qt has announced the focus (field_announcements).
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
    // The last change, so that a reader of a long text can follow it edit by edit.
    text_edit last_edit() const;

    bool isReadOnly() const { return read_only_; }
    void setReadOnly(bool read_only);

    int cursorPosition() const;
    void setCursorPosition(int position);
    int cursorPositionAt(const QPoint& point) const;
    // In the field's coordinates.
    QRect cursorRect() const;

    bool hasSelectedText() const;
    QString selectedText() const;
    // -1 when nothing is selected.
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;
    // A negative length selects backwards; the caret goes to the far end.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // Pastes the first line of the clipboard (or primary selection) over the selection.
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
    // On every text change, and on every set_text_and_signal() even if nothing changed.
    void changed();
    // Left button released over the field.
    void clicked();
    // Focus arrived (not back from the field's own popup menu), caret and selection restored.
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
    // Takes in an edit (or just a caret move when empty): announces, relayouts and signals.
    void apply(const line_change& edit, bool always_signal = false);
    void caret_moved();
    // Announces caret and selection only if they moved.
    void announce_caret();
    void relayout();
    // Before the caret moves: commits the composition, or drops it if nothing is committed.
    void end_composition();
    void move_caret(int position, bool extend);
    // For the arrow keys: the text's direction, or the keyboard's while empty (as QLineEdit).
    bool reads_right_to_left() const;
    // Left to right without the focus.
    Qt::LayoutDirection keyboard_direction() const;
    void announce(const line_change& edit);
    // See key_commands.h.
    void run(field_command command);
    void remove_selection_to_clipboard();
    void restart_blink();
    QMenu* create_menu();
    bool looks_focused() const;

    // Text, caret, selection and undo; and the stretch laid out on screen.
    std::unique_ptr<editable_line> line_;
    std::unique_ptr<shown_line> shown_;
    bool read_only_ = false;
    // Last announced, to announce only real moves.
    int announced_cursor_ = 0;
    int announced_anchor_ = 0;
    std::unique_ptr<field_announcements> announcements_;

    QBasicTimer blink_;
    bool caret_shown_ = false;
    // The input method asked for no caret (e.g. while converting).
    bool composition_hides_caret_ = false;
    // The field's own popup menu has the focus, so the field still looks focused.
    bool menu_open_ = false;

    // A press in the selection may start a drag; otherwise the release places the caret.
    bool drag_may_start_ = false;
    QPoint press_point_;
    QBasicTimer triple_click_;
    QPoint double_click_point_;
    // Shows the caret where a drop would land, focused or not.
    bool drop_caret_ = false;
    // Source range of a drag from this field while it runs; -1 when none.
    int dragged_from_ = -1;
    int dragged_length_ = 0;
};

}  // namespace tallisk
