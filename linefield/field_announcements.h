#pragma once

#include <deque>
#include <memory>

class QAccessibleEvent;
class QWidget;

namespace tallisk {

// Passes a text field's caret, selection and text events on to screen readers after the
// field's focus event.
//
// Qt announces a new focus only once the field's focus-in code has returned, and a handler
// often writes a field before giving it the focus. A reader that gets a caret or selection
// event first takes it for a move in the field it presents already: it reads the selection
// and never the field's name. So the events a field raises while it does not have the focus,
// or before the event loop has turned since its focus arrived, are held and passed on, in
// their order, once the loop turns: by then Qt has announced the focus. The events of a field
// whose focus has settled go out at once, as typing must be heard at once.
//
// Held events are passed on one by one, not merged: each text event carries a change that a
// reader applies to the text it keeps, and each caret or selection event may be spoken.
class field_announcements {
public:
    // `field` is the events' object; it owns this and outlives it.
    explicit field_announcements(QWidget& field);
    ~field_announcements();
    field_announcements(const field_announcements&) = delete;
    field_announcements& operator=(const field_announcements&) = delete;

    // Passes the event on now, or once the event loop turns.
    void send(std::unique_ptr<QAccessibleEvent> event);
    // Call at the start of the field's focus-in code: Qt announces the focus after it.
    void focus_arriving();

private:
    void schedule_turn();
    void release_held();

    QWidget& field_;
    std::deque<std::unique_ptr<QAccessibleEvent>> held_;
    // The focus arrived and the event loop has turned since: Qt has announced it.
    bool focus_settled_ = false;
    bool turn_scheduled_ = false;
};

}  // namespace tallisk
