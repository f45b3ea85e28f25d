#pragma once

#include <optional>

#include <QObject>

class QKeyEvent;

namespace tallisk {

// Makes every key act in the order typed, on the control that has the focus once the keys
// before it have acted, with or without a screen reader.
//
// With accessibility on, Qt's AT-SPI bridge (QSpiApplicationAdaptor, an application event
// filter) takes every key press and release that reaches a window, asks the accessibility
// registry whether the screen reader consumes it (NotifyListenersSync) and posts it back to
// that window when the answer or a 100 ms time-out comes. Shortcuts are matched before that
// point, though: at the window-system stage (QWindowSystemInterface::handleShortcutEvent) Qt
// sends the window a ShortcutOverride and, unless a control claims the key, fires the matching
// shortcut there and then. An access key (Alt+letter) or Esc would thus overtake the keys
// still held: Alt+U 1 2 Alt+E 3, typed briskly under Orca, could give A = 1 and B = 23.
//
// This filter claims every key at that stage (it accepts the window's ShortcutOverride), so
// that each key travels as a plain key press: through the bridge's queue when a screen reader
// is on, straight to the focused control otherwise. Shortcuts are matched where the key
// reaches the focused control: Qt does that itself for a key press that did not come from the
// window system (QApplication::notify), which is how the bridge's posted keys arrive; a key
// that came straight from the window system is sent on once more as such. The screen reader
// still gets every key, shortcuts included, and every key acts once.
class keys_in_order : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key press claimed last at the window-system stage, until it reaches a control.
    struct claimed_key {
        int key;
        int modifiers;
        quint32 scan_code;
        quint64 timestamp;
        bool operator==(const claimed_key&) const = default;
    };
    static claimed_key key_of(const QKeyEvent& event);
    std::optional<claimed_key> claimed_;
};

// Installs one keys_in_order on the application. Call after the application object exists.
void keep_keys_in_order();

}  // namespace tallisk
