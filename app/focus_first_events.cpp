#include "focus_first_events.h"

#include <QAccessible>
#include <QMetaObject>
#include <QWidget>

namespace tallisk {
namespace {

bool shows_caret_or_text(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
            return true;
        default:
            return false;
    }
}

}  // namespace

focus_first_order::focus_first_order(std::function<void(QAccessibleEvent*)> next)
    : next_(std::move(next)) {}

void focus_first_order::handle(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) {
        const bool announced_early = object != nullptr && object == early_focus_;
        early_focus_ = nullptr;
        if (announced_early) return;
        announced_focus_ = object;
        next_(event);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (shows_caret_or_text(event->type()) && widget != nullptr && widget->hasFocus() &&
        widget != announced_focus_) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        announced_focus_ = widget;
        early_focus_ = widget;
        next_(&focus);
        // Qt's own focus event follows within the same focus change; should none come, the
        // next focus of this field must not be dropped.
        QMetaObject::invokeMethod(
            &pending_, [this] { early_focus_ = nullptr; }, Qt::QueuedConnection);
    }
    next_(event);
}

namespace {

QAccessible::UpdateHandler next_handler = nullptr;

void pass_on(QAccessibleEvent* event) {
    if (next_handler != nullptr) {
        next_handler(event);
        return;
    }
    // With no handler installed, Qt hands the event to the platform's bridge: step aside for
    // that one call.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

focus_first_order& program_order() {
    static focus_first_order order(&pass_on);
    return order;
}

void handle_program_event(QAccessibleEvent* event) {
    program_order().handle(event);
}

}  // namespace

void announce_focus_first() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    program_order();
    next_handler = QAccessible::installUpdateHandler(&handle_program_event);
}

}  // namespace tallisk
