#pragma once

#include <deque>
#include <memory>

class QAccessibleEvent;
class QWidget;

namespace tallisk {

// Holds a field's accessibility events until Qt has announced its focus (one event-loop turn
// after focus-in); otherwise a reader takes them for the old field and never reads the name.
// Events are sent in order and unmerged; a settled field's events go at once.
class field_announcements {
public:
    // `field` owns this and outlives it.
    explicit field_announcements(QWidget& field);
    ~field_announcements();
    field_announcements(const field_announcements&) = delete;
    field_announcements& operator=(const field_announcements&) = delete;

    // Now, or once the event loop turns.
    void send(std::unique_ptr<QAccessibleEvent> event);
    // Call at the start of focusInEvent.
    void focus_arriving();

private:
    void schedule_turn();
    void release_held();

    QWidget& field_;
    std::deque<std::unique_ptr<QAccessibleEvent>> held_;
    // Focus arrived and the loop has turned since, so Qt has announced it.
    bool focus_settled_ = false;
    bool turn_scheduled_ = false;
};

}  // namespace tallisk
