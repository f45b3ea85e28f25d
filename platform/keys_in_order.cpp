#include "platform/keys_in_order.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tallisk {

keys_in_order::claimed_key keys_in_order::key_of(const QKeyEvent& event) {
    return {event.key(), static_cast<int>(event.modifiers()), event.nativeScanCode(),
            event.timestamp()};
}

bool keys_in_order::eventFilter(QObject* watched, QEvent* event) {
    // Keys re-sent by Qt's bridge or by this filter are not spontaneous: Qt matches their
    // shortcuts on the way to the focused control.
    if (!event->spontaneous()) return false;
    if (event->type() == QEvent::ShortcutOverride && watched->isWindowType()) {
        // The window-system stage: claim the key, so that it waits its turn as a key press.
        claimed_ = key_of(*static_cast<QKeyEvent*>(event));
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && claimed_.has_value()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key_of(*key) != *claimed_) return false;
        // The claimed key came straight through (no bridge held it). It goes to the same
        // control as a key press Qt did not get from the window system: shortcut first, then
        // the control and its parents. The original stops here.
        claimed_.reset();
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                        key->isAutoRepeat(), key->count());
        again.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(watched, &again);
        key->accept();
        return true;
    }
    return false;
}

void keep_keys_in_order() {
    static keys_in_order* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    filter = new keys_in_order(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tallisk
