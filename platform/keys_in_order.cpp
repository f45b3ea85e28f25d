#include "platform/keys_in_order.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace tallisk {

keys_in_order::key_identity keys_in_order::key_of(const QKeyEvent& event) {
    return {event.key(), static_cast<int>(event.modifiers()), event.text(), event.timestamp()};
}

bool keys_in_order::match_shortcut(QWindow* window, const QKeyEvent& key) {
    if (window == nullptr) return false;
    matching_ = key_of(key);
    const bool taken = QWindowSystemInterface::handleShortcutEvent(
        window, key.timestamp(), key.key(), key.modifiers(), key.nativeScanCode(),
        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
        static_cast<ushort>(key.count()));
    matching_.reset();
    return taken;
}

bool keys_in_order::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (type == QEvent::ShortcutOverride) {
        if (event->spontaneous() && watched->isWindowType()) {
            if (matching_ == key_of(*key)) {
                // The stage this filter runs for a key whose turn has come: Qt asks the
                // window and its focused control, once.
                matching_.reset();
                return false;
            }
            // The window-system stage: claim the key, so that it waits its turn as a key press.
            claimed_ = key_of(*key);
            event->accept();
            return true;
        }
        if (!event->spontaneous() && watched->isWidgetType() && answered_ == key_of(*key)) {
            answered_.reset();
            event->accept();
            return true;
        }
        return false;
    }

    if (!event->spontaneous() && watched->isWindowType()) {
        // A key press posted back to its window (by the screen reader's bridge): its turn.
        answered_.reset();
        if (match_shortcut(static_cast<QWindow*>(watched), *key)) {
            key->accept();
            return true;
        }
        answered_ = key_of(*key);
        return false;
    }
    if (event->spontaneous() && watched->isWidgetType() && claimed_ == key_of(*key)) {
        // The claimed key came straight through (no bridge held it): its turn. Unless a
        // shortcut takes it, it goes on to the control as it came.
        claimed_.reset();
        if (match_shortcut(static_cast<QWidget*>(watched)->window()->windowHandle(), *key)) {
            key->accept();
            return true;
        }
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
