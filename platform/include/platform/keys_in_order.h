#pragma once

#include <deque>
#include <optional>

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QString>

class QKeyEvent;
class QWindow;

namespace tallisk {

// Makes every key act in the order typed, on the control that has the focus once the keys
// before it have acted, with or without a screen reader, and on every keyboard layout.
//
// With accessibility on, Qt's AT-SPI bridge (an application event filter) holds every key
// press until the screen reader has seen it, then posts it back to its window. Qt matches
// shortcuts earlier, at the window-system stage, so an access key or Esc would overtake the
// keys still held: Alt+U 1 2 Alt+E 3, typed briskly under Orca, could give A = 1, B = 23.
//
// This filter claims every key at that stage, so that each travels as a plain key press, and
// matches its shortcuts when its turn comes. What the key stands for is worked out on arrival,
// in the layout group it was typed in: a group switched while the key waited must not turn
// Alt+A on AZERTY into Alt+Q. Qt's second look at a posted key finds it already answered, so
// every key acts once, and the screen reader still gets every key.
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

    // A claimed key as the window system typed it (a posted copy keeps all but the time), and
    // the key combinations its shortcuts are matched against.
    struct held_key {
        int key;
        int modifiers;
        QString text;
        quint32 scan_code;
        quint32 native_modifiers;
        QList<QKeyCombination> stands_for;
    };
    void hold(QKeyEvent& key);
    // What a key whose turn has come stands for, as noted when it was claimed. `straight`: it
    // came on at once, not posted back by a screen reader's bridge.
    QList<QKeyCombination> take_held(const QKeyEvent& key, bool straight);

    // Matches the shortcuts of a key press whose turn has come; true when one took the key.
    bool match_shortcut(QWindow* window, const QKeyEvent& key, bool straight);

    // Claimed keys not yet matched, oldest first. A key the screen reader keeps never comes
    // back; it goes when a later key's turn comes, and the list is bounded.
    std::deque<held_key> held_;
    // The key press claimed last at the window-system stage, until it reaches a control.
    std::optional<key_identity> claimed_;
    // The key being matched now: its ShortcutOverride goes to the window and its control.
    std::optional<key_identity> matching_;
    // A posted key matched at its window without a shortcut: when Qt asks again on its way to
    // the control, the answer stands.
    std::optional<key_identity> answered_;
};

// Installs one keys_in_order on the application. Call after the application object exists.
void keep_keys_in_order();

}  // namespace tallisk
