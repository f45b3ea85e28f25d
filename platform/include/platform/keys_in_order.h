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

// Makes keys act in the order typed. Qt's AT-SPI bridge holds key presses for the screen
// reader and posts them back, but Qt matches shortcuts earlier, so access keys would overtake
// held keys. This claims every key at the window-system stage and matches its shortcuts when
// its turn comes, with what it stood for in the layout group it was typed in.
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

    // A claimed key as typed, and the combinations its shortcuts are matched against.
    struct held_key {
        int key;
        int modifiers;
        QString text;
        quint32 scan_code;
        quint32 native_modifiers;
        QList<QKeyCombination> stands_for;
    };
    void hold(QKeyEvent& key);
    // What the key stood for when claimed. `straight`: not posted back by the bridge.
    QList<QKeyCombination> take_held(const QKeyEvent& key, bool straight);

    // True when a shortcut took the key.
    bool match_shortcut(QWindow* window, const QKeyEvent& key, bool straight);

    // Claimed keys not yet matched, oldest first; bounded, as the screen reader may keep one.
    std::deque<held_key> held_;
    // The last key claimed, until it reaches a control.
    std::optional<key_identity> claimed_;
    // The key being matched; its ShortcutOverride goes to the window and its control.
    std::optional<key_identity> matching_;
    // A posted key already matched without a shortcut, so Qt's second ask gets the same answer.
    std::optional<key_identity> answered_;
};

// Call after the application object exists.
void keep_keys_in_order();

}  // namespace tallisk
