/*
 * Reorders accessibility events so that a field's focus goes out before its text changes. Qt calls
 * handle_program_event, which feeds the single program_order; handle passes an event on, queues a
 * copy in held_, or drops a focus already announced, and pass_on delivers what comes out. Held
 * copies leave through release, either when their field's focus is announced or in the queued call
 * that hold schedules.
 */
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

// A copy of a caret, selection or text event, to be passed on later.
std::unique_ptr<QAccessibleEvent> copy_of(QAccessibleEvent* event) {
    // The event belongs to its sender and may be gone once the handler returns, so holding one
    // takes a copy of the same class.
    QObject* object = event->object();
    std::unique_ptr<QAccessibleTextCursorEvent> copy;
    switch (event->type()) {
        case QAccessible::TextSelectionChanged: {
            auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            copy = std::make_unique<QAccessibleTextSelectionEvent>(
                object, selection->selectionStart(), selection->selectionEnd());
            break;
        }
        case QAccessible::TextInserted: {
            auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            copy = std::make_unique<QAccessibleTextInsertEvent>(object, insert->changePosition(),
                                                                insert->textInserted());
            break;
        }
        case QAccessible::TextRemoved: {
            auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
            copy = std::make_unique<QAccessibleTextRemoveEvent>(object, remove->changePosition(),
                                                                remove->textRemoved());
            break;
        }
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            copy = std::make_unique<QAccessibleTextUpdateEvent>(
                object, update->changePosition(), update->textRemoved(), update->textInserted());
            break;
        }
        default:  // QAccessible::TextCaretMoved
            copy = std::make_unique<QAccessibleTextCursorEvent>(object, 0);
            break;
    }
    // The constructors set a position of their own, so the original's goes in last: a caret move
    // to 2 is built with 0 and becomes 2 here.
    copy->setCursorPosition(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
    return copy;
}

}  // namespace

focus_first_order::focus_first_order(std::function<void(QAccessibleEvent*)> next)
    : next_(std::move(next)) {}

void focus_first_order::handle(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) {
        // Without the null test, a focus event with no object would match an empty early_focus_
        // and be dropped.
        const bool announced_early = object != nullptr && object == early_focus_;
        early_focus_ = nullptr;
        if (!announced_early) {
            announced_focus_ = object;
            next_(event);
        }
        release(object);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!shows_caret_or_text(event->type()) || widget == nullptr) {
        next_(event);
        return;
    }
    if (!widget->hasFocus()) {
        // Often the same handler gives this field the focus next.
        hold(event);
        return;
    }
    // With a write held earlier and a selection now arriving from focus-in code, the focus goes
    // out first, then the write, then the selection.
    if (widget != announced_focus_) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        // Set before next_, so that an event raised during the call finds this focus already
        // announced.
        announced_focus_ = widget;
        early_focus_ = widget;
        next_(&focus);
        release(widget);
    }
    next_(event);
}

void focus_first_order::hold(QAccessibleEvent* event) {
    held_.push_back({event->object(), copy_of(event)});
    // One queued call serves all events held before it runs.
    if (turn_scheduled_) return;
    turn_scheduled_ = true;
    QMetaObject::invokeMethod(
        &pending_,
        [this] {
            turn_scheduled_ = false;
            early_focus_ = nullptr;
            release(nullptr);
        },
        Qt::QueuedConnection);
}

void focus_first_order::release(const QObject* object) {
    std::vector<held_event> passing;
    std::vector<held_event> kept;
    for (held_event& held : held_) {
        (object == nullptr || held.object == object ? passing : kept).push_back(std::move(held));
    }
    // held_ is settled before anything is passed on, since next_ may lead back into hold and grow
    // it.
    held_ = std::move(kept);
    for (held_event& held : passing) {
        // Null when the object was destroyed while its event waited; that event is dropped.
        if (held.object != nullptr) next_(held.event.get());
    }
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
    // A second installation would save handle_program_event as next_handler, and pass_on would
    // then call it without end.
    if (installed) return;
    installed = true;
    // Built here so that its QObject belongs to the calling thread, whose event loop runs the
    // queued releases.
    program_order();
    next_handler = QAccessible::installUpdateHandler(&handle_program_event);
}

}  // namespace tallisk
