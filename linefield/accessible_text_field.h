#pragma once

#include <QAccessibleWidget>

namespace tallisk {

class line_field;

// The accessible side of the field: an editable text (read-only for the
// result) with its text, caret and selection, as a screen reader knows them from a line edit.
// The whole text is one run without attributes. (Qt's own line edit reports every run as
// empty, from the offset to the same offset; a screen reader that reads a line run by run
// then hears only the first character of the value, "1" for 15.)
class accessible_text_field : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit accessible_text_field(line_field* field);

    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

    // A value is read in lines of at most this many characters, from its start: a screen
    // reader speaks the line at the caret when the field gets the focus, and Orca builds a
    // spoken line in Python character by character (about 15 s for a million digits before
    // it says a word). The field shows one line; a short value is that line as it stands.
    static constexpr int reading_line_length = 1000;

private:
    line_field* field() const;
    // The reading line at `offset`, or the one `step` lines before or after it.
    QString reading_line(int offset, int step, int* start, int* end) const;
    // Writes a new text unless the field is read-only.
    void write(const QString& text);
};

// Qt's accessibility factory for line_field, installed by the field itself before its first
// one is shown. Returns nullptr for every other class.
QAccessibleInterface* accessible_text_field_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
