#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace tallisk {

// A text field of the main window: the operand fields and the result field.
//
// Unlike a plain QLineEdit it keeps its selection and caret while it does not have the focus,
// and keeps them again when the focus comes back, however it comes (Tab, an access key, a
// click on a frame): a keypad button takes the focus when clicked, and its digit must still
// replace what the field had selected. While it is away, the kept selection is drawn in the
// inactive highlight colours, so that only the focused field looks active.
//
// A paste, a drop or a middle-click paste takes only the first line of a multi-line text: a
// number copied from a terminal or a spreadsheet cell comes with a line break, which would
// make the operand not numeric with nothing to show why.
class entry_field : public QLineEdit {
    Q_OBJECT

public:
    explicit entry_field(QWidget* parent = nullptr);

    // Replaces the whole text and always signals `changed`, also when the text stays the
    // same (QLineEdit::setText is silent then).
    void write_text(const QString& text);

    // Inserts the first line of the clipboard's text (or of the primary selection) in place
    // of the selection, as a paste does.
    void paste_first_line(QClipboard::Mode mode = QClipboard::Clipboard);

signals:
    // Once for every change of the text: typing, pasting, undo, insert() and write_text().
    void changed();
    // The left mouse button was released over the field.
    void clicked();
    // The focus arrived in the field, for any reason but the return from a popup menu of
    // its own, after the field's selection and caret are back in place.
    void focus_arrived();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the selection and caret stand, with the side of the selection the caret is on.
    struct caret_state {
        int cursor = 0;
        int selection_start = -1;
        int selection_length = 0;
    };
    caret_state caret() const;
    void restore(const caret_state& state);
    // Draws a kept selection in the active or in the away colours.
    void show_selection_as_focused(bool focused);

    bool away_colours_shown_ = false;
    bool setting_colours_ = false;

    bool text_signalled_ = false;
};

}  // namespace tallisk
