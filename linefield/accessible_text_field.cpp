/*
 * Lets screen readers and other assistive tools read, select and edit a line_field through Qt's
 * accessibility interfaces. Qt gets the adapter from the factory and its text interfaces from
 * interface_cast(), then asks for text by offsets in QString code units. Nothing is cached: reads
 * go to the live field, and edits build a whole new text for write(), which leaves a read-only
 * field alone. Requests by line are answered with fixed slices from reading_line(), while other
 * boundaries go to Qt's defaults.
 */
#include "accessible_text_field.h"

#include <algorithm>

#include <QFontMetrics>
#include "linefield/line_field.h"

namespace tallisk {

accessible_text_field::accessible_text_field(line_field* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

// Qt asks with the object's own class name and then with those of its base classes, so a subclass
// of line_field finds its match here too. The name match is what makes the cast valid; nullptr
// lets Qt go on to other factories.
QAccessibleInterface* accessible_text_field_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(line_field::staticMetaObject.className())) {
        return new accessible_text_field(static_cast<line_field*>(object));
    }
    return nullptr;
}

line_field* accessible_text_field::field() const {
    return static_cast<line_field*>(widget());
}

QString accessible_text_field::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) return field()->text();
    return QAccessibleWidget::text(kind);
}

void accessible_text_field::setText(QAccessible::Text kind, const QString& text) {
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    write(text);
}

QAccessible::State accessible_text_field::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.selectableText = true;
    return state;
}

void* accessible_text_field::interface_cast(QAccessible::InterfaceType type) {
    // Each text interface is a separate base at its own address within the object, so the pointer
    // must be cast to that base before it becomes void*.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void accessible_text_field::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    if (index != 0 || !field()->hasSelectedText()) return;
    *start = field()->selectionStart();
    *end = *start + field()->selectionLength();
}

int accessible_text_field::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

void accessible_text_field::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void accessible_text_field::removeSelection(int index) {
    if (index == 0) field()->deselect();
}

void accessible_text_field::setSelection(int index, int start, int end) {
    if (index == 0) field()->setSelection(start, end - start);
}

int accessible_text_field::cursorPosition() const {
    return field()->cursorPosition();
}

void accessible_text_field::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

QString accessible_text_field::text(int start, int end) const {
    // mid() cuts a range that runs past the text, so a start at or beyond the end gives an empty
    // string; characterRect() relies on this to detect an offset with no character.
    if (start < 0 || end < start) return {};
    return field()->text().mid(start, end - start);
}

// Offset -2 stands for the caret.
QString accessible_text_field::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                                int* start, int* end) const {
    // Resolved first, because reading_line() rejects negative offsets.
    if (offset == -2) offset = cursorPosition();
    if (boundary == QAccessible::LineBoundary) return reading_line(offset, -1, start, end);
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
}

QString accessible_text_field::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                               int* start, int* end) const {
    if (offset == -2) offset = cursorPosition();
    if (boundary == QAccessible::LineBoundary) return reading_line(offset, 1, start, end);
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
}

QString accessible_text_field::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start, int* end) const {
    if (offset == -2) offset = cursorPosition();
    if (boundary == QAccessible::LineBoundary) return reading_line(offset, 0, start, end);
    return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
}

QString accessible_text_field::reading_line(int offset, int step, int* start, int* end) const {
    *start = *end = -1;
    const int count = characterCount();
    if (offset < 0 || offset > count) return {};
    // A caret after the last character is on the last line.
    const int line = (offset == count && count > 0 ? count - 1 : offset) / reading_line_length;
    const int wanted = line + step;
    if (wanted < 0 || (wanted > 0 && wanted * reading_line_length >= count)) return {};
    *start = wanted * reading_line_length;
    *end = std::min(count, *start + reading_line_length);
    return text(*start, *end);
}

int accessible_text_field::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect accessible_text_field::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) return {};
    // The caret goes after a character past its middle: step back half its width.
    const QFontMetrics metrics(field()->font());
    const int width = metrics.horizontalAdvance(character);
    const int middle_y = field()->height() / 2;
    // Binary search for the first x whose caret position is past `offset`; it needs positions that
    // grow with x. A character 10 wide starting at 40 is found at 45, and taking off half its
    // width gives 40 again.
    int low = 0;
    int high = field()->width();
    while (low < high) {
        const int x = (low + high) / 2;
        if (field()->cursorPositionAt(QPoint(x, middle_y)) > offset) {
            high = x;
        } else {
            low = x + 1;
        }
    }
    const QRect rect(low - width / 2, (field()->height() - metrics.height()) / 2, width,
                     metrics.height());
    // Accessibility rectangles are in screen coordinates; offsetAtPoint() maps the other way.
    return {field()->mapToGlobal(rect.topLeft()), rect.size()};
}

int accessible_text_field::offsetAtPoint(const QPoint& point) const {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

// The order matters: the caret is left at `start`, so this also moves the user's caret.
void accessible_text_field::scrollToSubstring(int start, int end) {
    field()->setCursorPosition(end);
    field()->setCursorPosition(start);
}

QString accessible_text_field::attributes(int offset, int* start, int* end) const {
    // No formatting: one run over the whole text.
    const int count = characterCount();
    // An offset equal to the count is valid, as the caret can stand after the last character.
    if (offset < 0 || offset > count) {
        *start = *end = -1;
        return {};
    }
    *start = 0;
    *end = count;
    return {};
}

void accessible_text_field::deleteText(int start, int end) {
    write(field()->text().remove(start, end - start));
}

void accessible_text_field::insertText(int offset, const QString& text) {
    write(field()->text().insert(offset, text));
}

void accessible_text_field::replaceText(int start, int end, const QString& text) {
    write(field()->text().replace(start, end - start, text));
}

void accessible_text_field::write(const QString& text) {
    if (!field()->isReadOnly()) field()->setText(text);
}

}  // namespace tallisk
