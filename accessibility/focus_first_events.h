#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>

class QAccessibleEvent;

namespace tallisk {

// Puts the focus event of a text field ahead of its caret, selection and text events.
//
// An operation writes the result field and then gives it the focus; the field's focus-in code
// selects its text; only afterwards does Qt announce the new focus. A screen reader, which
// reads states when it gets to an event, takes the write's caret event for a move in the
// focused field, says "15 selected", and then ignores the focus event of a field it already
// presents: the field's name is never spoken. So the caret, selection and text events of a
// field without the focus are held back until the event loop turns; should the field get the
// focus before, its focus is announced first and its held events follow. A focused field
// whose focus has not been announced yet (its focus-in code runs before Qt announces it) gets
// its focus announced at its first such event, and Qt's late announcement is dropped. The
// reader then says "Final result, 15".
class focus_first_order {
public:
    // Every event, reordered, goes on to `next`.
    explicit focus_first_order(std::function<void(QAccessibleEvent*)> next);

    void handle(QAccessibleEvent* event);

private:
    void hold(QAccessibleEvent* event);
    // Passes on the held events of `object`, or all of them for nullptr, in their order.
    void release(const QObject* object);

    std::function<void(QAccessibleEvent*)> next_;
    // The object of the last focus event passed on.
    QPointer<QObject> announced_focus_;
    // A focus announced ahead of Qt, whose own event, still to come, is dropped.
    QPointer<QObject> early_focus_;
    // Events of fields without the focus, with their objects, which may go away meanwhile.
    struct held_event {
        QPointer<QObject> object;
        std::unique_ptr<QAccessibleEvent> event;
    };
    std::vector<held_event> held_;
    bool turn_scheduled_ = false;
    // Context of the queued step that runs once the event loop turns: it releases what is
    // held and forgets an early focus whose own event from Qt never came.
    QObject pending_;
};

// Installs a focus_first_order as Qt's accessibility update handler. Every event is passed on
// to the handler installed before, or else to the platform's accessibility bridge.
void announce_focus_first();

}  // namespace tallisk
