#pragma once

#include <optional>

#include <QObject>
#include <QString>

class QKeyEvent;
class QWindow;

namespace tallisk {

// Makes every key act in the order typed, on the control that has the focus once the keys
// before it have acted, with or without a screen reader, and on every keyboard layout.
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
// is on, straight to the focused control otherwise. When the key press arrives, the filter
// runs the window-system stage for it then, with everything the window system gave: Qt's key
// mapper needs the key's native scan code to find the Latin letter of the same physical key
// in another layout group (Alt+Г on a Russian layout is Alt+U). A key press that did not come
// from the window system loses that on its way (QApplication matches its shortcuts from the
// key code alone), so the bridge's posted keys are matched at their window, before Qt looks
// again, and Qt's second look finds the key already answered. The screen reader still gets
// every key, shortcuts included, and every key acts once.
class keys_in_order : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct key_identity {
        int key;
        int modifiers;
        QString text;
        quint64 timestamp;
        bool operator==(const key_identity&) const = default;
    };
    static key_identity key_of(const QKeyEvent& event);

    // Runs the window-system stage's shortcut matching for a key press that waited its turn;
    // true when a shortcut took the key.
    bool match_shortcut(QWindow* window, const QKeyEvent& key);

    // The key press claimed last at the window-system stage, until it reaches a control.
    std::optional<key_identity> claimed_;
    // The key being matched now: its ShortcutOverride goes to the window as Qt sends it.
    std::optional<key_identity> matching_;
    // A posted key matched at its window without a shortcut: when Qt asks again on its way to
    // the control, the answer stands.
    std::optional<key_identity> answered_;
};

// Installs one keys_in_order on the application. Call after the application object exists.
void keep_keys_in_order();

}  // namespace tallisk
