#pragma once

#include <QLineEdit>

namespace tallisk {

// A text field of the main window: the operand fields and the result field.
//
// Unlike a plain QLineEdit it keeps its selection and caret while it does not have the focus,
// and keeps them again when the focus comes back, however it comes (Tab, an access key, a
// click on a frame): a keypad button takes the focus when clicked, and its digit must still
// replace what the field had selected.
class entry_field : public QLineEdit {
    Q_OBJECT

public:
    explicit entry_field(QWidget* parent = nullptr);

    // Replaces the whole text and always signals `changed`, also when the text stays the
    // same (QLineEdit::setText is silent then).
    void write_text(const QString& text);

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

private:
    // Where the selection and caret stand, with the side of the selection the caret is on.
    struct caret_state {
        int cursor = 0;
        int selection_start = -1;
        int selection_length = 0;
    };
    caret_state caret() const;
    void restore(const caret_state& state);

    bool text_signalled_ = false;
};

}  // namespace tallisk
