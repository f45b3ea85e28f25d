#include "entry_field.h"

#include <limits>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>

namespace tallisk {
namespace {

// The text up to its first line break, "\n", "\r" or both; the whole text when it has none.
QString first_line(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) return text.left(i);
    }
    return text;
}

QColor halfway(const QColor& from, const QColor& to) {
    return QColor((from.red() + to.red()) / 2, (from.green() + to.green()) / 2,
                  (from.blue() + to.blue()) / 2);
}

// The colours of a kept selection while its field is away: the palette's own inactive highlight
// where it differs from the active one. Where it does not (Fusion's palettes, light or dark),
// the highlight blended halfway into the field's background under the field's own text colour:
// a muted selection that stays readable. Only these roles are set; the rest follow the window.
QPalette away_colours(const QPalette& palette) {
    QBrush highlight = palette.brush(QPalette::Inactive, QPalette::Highlight);
    QBrush text = palette.brush(QPalette::Inactive, QPalette::HighlightedText);
    if (highlight == palette.brush(QPalette::Active, QPalette::Highlight)) {
        highlight = halfway(palette.color(QPalette::Active, QPalette::Highlight),
                            palette.color(QPalette::Active, QPalette::Base));
        text = palette.brush(QPalette::Active, QPalette::Text);
    }
    QPalette colours;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setBrush(group, QPalette::Highlight, highlight);
        colours.setBrush(group, QPalette::HighlightedText, text);
    }
    return colours;
}

// QLineEdit lays out the whole line on every change of the text and measures it on every
// repaint, so a long paste costs in proportion to its length. Without shaping and kerning that
// work takes less than half the time; digits and Latin text look the same, and scripts that
// cannot do without shaping still get it. The two properties go to the fields' class font, so
// that family, size and weight still come from the window and no field sets a font of its own.
void use_unshaped_text() {
    static const bool done = [] {
        QFont unshaped;
        unshaped.setStyleStrategy(QFont::PreferNoShaping);
        unshaped.setKerning(false);
        QApplication::setFont(unshaped, "tallisk::entry_field");
        return true;
    }();
    (void)done;
}

}  // namespace

entry_field::entry_field(QWidget* parent) : QLineEdit(parent) {
    // The fields have no length limit: QLineEdit's default of 32767 characters would cut a
    // longer paste or write short and change the number it holds.
    setMaxLength(std::numeric_limits<int>::max());
    use_unshaped_text();
    connect(this, &QLineEdit::textChanged, this, [this] {
        text_signalled_ = true;
        emit changed();
    });
    show_selection_as_focused(false);
}

void entry_field::paste_first_line(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    const QString line = first_line(QGuiApplication::clipboard()->text(mode));
    // As QLineEdit's own paste: an empty text still replaces a selection.
    if (line.isEmpty() && !hasSelectedText()) return;
    insert(line);
}

void entry_field::show_selection_as_focused(bool focused) {
    setting_colours_ = true;
    setPalette(QPalette());  // the window's colours, none of the field's own
    if (!focused) setPalette(away_colours(palette()));
    setting_colours_ = false;
    away_colours_shown_ = !focused;
}

void entry_field::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // The window's colours changed (another palette or theme): derive the away colours anew.
    if (event->type() == QEvent::PaletteChange && away_colours_shown_ && !setting_colours_) {
        show_selection_as_focused(false);
    }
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
    show_selection_as_focused(true);
    QLineEdit::focusInEvent(event);
    restore(before);
    if (event->reason() != Qt::PopupFocusReason) emit focus_arrived();
}

void entry_field::focusOutEvent(QFocusEvent* event) {
    // QLineEdit drops the selection when the focus goes to another widget of the window.
    const caret_state before = caret();
    QLineEdit::focusOutEvent(event);
    restore(before);
    // A popup menu of the field's own keeps it looking focused.
    if (event->reason() != Qt::PopupFocusReason) show_selection_as_focused(false);
}

void entry_field::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // The middle-click paste of the primary selection, at the caret that the press placed.
        deselect();
        paste_first_line(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void entry_field::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // Ctrl+Shift+Insert is the X11 binding that pastes the primary selection.
        const bool primary = event->key() == Qt::Key_Insert &&
                             event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                             QGuiApplication::clipboard()->supportsSelection();
        paste_first_line(primary ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void entry_field::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Qt 6.4 names none of the menu's actions; later versions name Paste "edit-paste". Its text
    // is QLineEdit's own, translated as QLineEdit translates it.
    const QString paste_text = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") &&
            !action->text().startsWith(paste_text + QLatin1Char('\t')) &&
            action->text() != paste_text) {
            continue;
        }
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] { paste_first_line(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void entry_field::dropEvent(QDropEvent* event) {
    const QString text = event->mimeData()->text();
    const QString line = first_line(text);
    // Text moved or copied within the field itself is already the field's own.
    if (line.size() == text.size() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (line.isEmpty()) {  // nothing before the first line break: nothing to drop
        event->ignore();
        return;
    }
    QMimeData one_line;
    one_line.setText(line);
    QDropEvent cut(event->position(), event->possibleActions(), &one_line, event->buttons(),
                   event->modifiers(), event->type());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

}  // namespace tallisk
