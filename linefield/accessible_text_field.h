#pragma once

#include <QAccessibleWidget>

namespace tallisk {

class line_field;

// The field's accessible text interface. The whole text is one attribute run: QLineEdit
// reports empty runs, so a reader going run by run hears only the first digit.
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

    // Readers get the text in lines of this many characters: Orca builds a spoken line char by
    // char, about 15 s for a million digits before it speaks.
    static constexpr int reading_line_length = 1000;

private:
    line_field* field() const;
    // The reading line at `offset`, or `step` lines away.
    QString reading_line(int offset, int step, int* start, int* end) const;
    // No-op on a read-only field.
    void write(const QString& text);
};

// Qt accessibility factory for line_field; nullptr for other classes.
QAccessibleInterface* accessible_text_field_factory(const QString& class_name, QObject* object);

}  // namespace tallisk
