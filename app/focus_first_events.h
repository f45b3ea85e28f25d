#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QAccessibleEvent;

namespace tallisk {

// Puts the focus event of a text field ahead of its caret and selection events.
//
// When a handler gives a field the focus, Qt runs the field's focus-in code, which places the
// caret and selects the text (the result field selects all of it), and only afterwards
// announces the new focus. A screen reader then hears "15 selected" for a field it has not
// been told about, and takes the late focus event for one it already presents, so the field's
// name is never spoken. This order announces the focus as soon as the first caret, selection
// or text event of a focused field shows that it has the focus, and drops Qt's own late
// announcement of that same focus, so that the reader says "Final result, 15".
class focus_first_order {
public:
    // Every event, reordered, goes on to `next`.
    explicit focus_first_order(std::function<void(QAccessibleEvent*)> next);

    void handle(QAccessibleEvent* event);

private:
    std::function<void(QAccessibleEvent*)> next_;
    // The object of the last focus event passed on.
    QPointer<QObject> announced_focus_;
    // A focus announced ahead of Qt, whose own event, still to come, is dropped.
    QPointer<QObject> early_focus_;
    // Context of the queued step that forgets an early focus once the event loop turns.
    QObject pending_;
};

// Installs a focus_first_order as Qt's accessibility update handler. Every event is passed on
// to the handler installed before, or else to the platform's accessibility bridge.
void announce_focus_first();

}  // namespace tallisk
