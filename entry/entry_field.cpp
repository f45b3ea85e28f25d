#include "entry_field.h"

#include <limits>

#include <QFocusEvent>
#include <QMouseEvent>

namespace tallisk {

entry_field::entry_field(QWidget* parent) : QLineEdit(parent) {
    // The fields have no length limit: QLineEdit's default of 32767 characters would cut a
    // longer paste or write short and change the number it holds.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] {
        text_signalled_ = true;
        emit changed();
    });
}

void entry_field::write_text(const QString& text) {
    text_signalled_ = false;
    setText(text);
    if (!text_signalled_) emit changed();
}

entry_field::caret_state entry_field::caret() const {
    return {cursorPosition(), selectionStart(), selectionLength()};
}

void entry_field::restore(const caret_state& state) {
    if (state.selection_start < 0 || state.selection_length <= 0) {
        if (hasSelectedText()) deselect();
        setCursorPosition(state.cursor);
        return;
    }
    // setSelection puts the caret at the far end of the given range; a negative length
    // selects backwards, leaving the caret at the start as the user made it.
    const int end = state.selection_start + state.selection_length;
    if (state.cursor == state.selection_start) {
        setSelection(end, -state.selection_length);
    } else {
        setSelection(state.selection_start, state.selection_length);
    }
}

void entry_field::focusInEvent(QFocusEvent* event) {
    // QLineEdit selects everything on Tab or on an access key when nothing is selected;
    // the field keeps what it had instead.
    const caret_state before = caret();
    QLineEdit::focusInEvent(event);
    restore(before);
    if (event->reason() != Qt::PopupFocusReason) emit focus_arrived();
}

void entry_field::focusOutEvent(QFocusEvent* event) {
    // QLineEdit drops the selection when the focus goes to another widget of the window.
    const caret_state before = caret();
    QLineEdit::focusOutEvent(event);
    restore(before);
}

void entry_field::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace tallisk
