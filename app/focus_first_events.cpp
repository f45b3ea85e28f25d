#include "focus_first_events.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tallisk {
namespace {

QAccessible::UpdateHandler next_handler = nullptr;
bool installed = false;

// The object of the last focus event passed on.
QPointer<QObject> announced_focus;
// A focus announced ahead of Qt; Qt's own event for it, still to come, is dropped.
QPointer<QObject> early_focus;

void handle(QAccessibleEvent* event);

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

void handle(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) {
        const bool announced_early = object != nullptr && object == early_focus;
        early_focus = nullptr;
        if (announced_early) return;
        announced_focus = object;
        pass_on(event);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (shows_caret_or_text(event->type()) && widget != nullptr && widget->hasFocus() &&
        widget != announced_focus) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        announced_focus = widget;
        early_focus = widget;
        pass_on(&focus);
        // Qt's own focus event follows within the same focus change; should none come, the
        // next focus of this field must not be dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { early_focus = nullptr; }, Qt::QueuedConnection);
    }
    pass_on(event);
}

}  // namespace

void announce_focus_first() {
    if (installed) return;
    installed = true;
    next_handler = QAccessible::installUpdateHandler(&handle);
}

}  // namespace tallisk
