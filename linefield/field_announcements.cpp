#include "field_announcements.h"

#include <QAccessible>
#include <QMetaObject>
#include <QWidget>

namespace tallisk {

field_announcements::field_announcements(QWidget& field) : field_(field) {}

field_announcements::~field_announcements() = default;

void field_announcements::send(std::unique_ptr<QAccessibleEvent> event) {
    // Queue behind held events to keep their order.
    if (held_.empty() && focus_settled_ && field_.hasFocus()) {
        QAccessible::updateAccessibility(event.get());
        return;
    }
    held_.push_back(std::move(event));
    schedule_turn();
}

void field_announcements::focus_arriving() {
    focus_settled_ = false;
    schedule_turn();
}

void field_announcements::schedule_turn() {
    if (turn_scheduled_) return;
    turn_scheduled_ = true;
    // The field as context: if it is destroyed first, the call and held events go with it.
    QMetaObject::invokeMethod(
        &field_,
        [this] {
            turn_scheduled_ = false;
            focus_settled_ = true;
            release_held();
        },
        Qt::QueuedConnection);
}

void field_announcements::release_held() {
    // From the front, one at a time: events raised meanwhile queue behind the rest.
    while (!held_.empty()) {
        const std::unique_ptr<QAccessibleEvent> event = std::move(held_.front());
        held_.pop_front();
        QAccessible::updateAccessibility(event.get());
    }
}

}  // namespace tallisk
