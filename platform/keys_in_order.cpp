#include "platform/keys_in_order.h"

#include <algorithm>
#include <type_traits>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qkeymapper_p.h>
#include <QtGui/private/qshortcutmap_p.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "platform/physical_key_letter.h"

namespace tallisk {
namespace {

// Far more than a screen reader ever holds at once.
constexpr std::size_t most_held_keys = 64;

// Qt 6.4's key mapper answers in combined integers, later ones in key combinations.
template <typename possible_key>
QKeyCombination as_combination(possible_key possible) {
    if constexpr (std::is_same_v<possible_key, int>) {
        return QKeyCombination::fromCombined(possible);
    } else {
        return possible;
    }
}

bool is_latin_letter(QKeyCombination combination) {
    return combination.key() >= Qt::Key_A && combination.key() <= Qt::Key_Z;
}

// What the key stands for in the active group: Qt's key mapper's combinations, plus for an Alt
// chord without a Latin letter (W on Hebrew) the key's letter in the Latin group.
QList<QKeyCombination> combinations_of(QKeyEvent& key) {
    QList<QKeyCombination> combinations;
    for (const auto& possible : QKeyMapper::possibleKeys(&key)) {
        combinations.append(as_combination(possible));
    }
    const Qt::KeyboardModifiers chord =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (chord.testFlag(Qt::AltModifier) &&
        std::none_of(combinations.cbegin(), combinations.cend(), is_latin_letter)) {
        if (const auto letter = latin_letter_of_physical_key(key.nativeScanCode())) {
            combinations.append(QKeyCombination(chord, *letter));
        }
    }
    return combinations;
}

}  // namespace

keys_in_order::key_identity keys_in_order::key_of(const QKeyEvent& event) {
    return {event.key(), static_cast<int>(event.modifiers()), event.text(), event.timestamp()};
}

void keys_in_order::hold(QKeyEvent& key) {
    held_.push_back({key.key(), static_cast<int>(key.modifiers()), key.text(), key.nativeScanCode(),
                     key.nativeModifiers(), combinations_of(key)});
    if (held_.size() > most_held_keys) held_.pop_front();
}

QList<QKeyCombination> keys_in_order::take_held(const QKeyEvent& key, bool straight) {
    const auto same = [&key](const held_key& held) {
        return held.key == key.key() && held.modifiers == static_cast<int>(key.modifiers()) &&
               held.text == key.text() && held.scan_code == key.nativeScanCode() &&
               held.native_modifiers == key.nativeModifiers();
    };
    // A straight key was claimed last; a posted one is the oldest match (the bridge keeps order).
    auto held = held_.end();
    if (straight) {
        if (!held_.empty() && same(held_.back())) held = std::prev(held_.end());
    } else {
        held = std::find_if(held_.begin(), held_.end(), same);
    }
    if (held == held_.end()) {
        // Not claimed here (sent by a program, not typed): what it stands for now.
        QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                       key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                       key.isAutoRepeat(), static_cast<quint16>(key.count()));
        return combinations_of(copy);
    }
    QList<QKeyCombination> combinations = held->stands_for;
    // Older keys never came back (kept by the screen reader or a blocked window): drop them.
    held_.erase(held_.begin(), std::next(held));
    return combinations;
}

bool keys_in_order::match_shortcut(QWindow* window, const QKeyEvent& key, bool straight) {
    const QList<QKeyCombination> combinations = take_held(key, straight);
    if (window == nullptr) return false;
    QShortcutMap& shortcuts = QGuiApplicationPrivate::instance()->shortcutMap;
    if (shortcuts.state() == QKeySequence::NoMatch) {
        // As at the window-system stage: the control with the focus may claim the key first.
        QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                      key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                      static_cast<quint16>(key.count()));
        ask.setTimestamp(key.timestamp());
        matching_ = key_of(ask);
        QCoreApplication::sendEvent(window, &ask);
        matching_.reset();
        if (ask.isAccepted()) return false;
    }
    for (const QKeyCombination combination : combinations) {
        // No scan code, so the key mapper offers just this combination, whatever the group now.
        QKeyEvent as_typed(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), 0,
                           key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                           key.isAutoRepeat(), static_cast<quint16>(key.count()));
        as_typed.setTimestamp(key.timestamp());
        if (shortcuts.tryShortcut(&as_typed)) return true;
    }
    return false;
}

bool keys_in_order::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (type == QEvent::ShortcutOverride) {
        if (watched->isWindowType() && matching_ == key_of(*key)) {
            // Our own question from match_shortcut: let it through to the control, once.
            matching_.reset();
            return false;
        }
        if (event->spontaneous() && watched->isWindowType()) {
            // Window-system stage: claim the key and note what it stands for in its group.
            hold(*key);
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
        // Posted back by the screen reader's bridge: its turn.
        answered_.reset();
        if (match_shortcut(static_cast<QWindow*>(watched), *key, false)) {
            key->accept();
            return true;
        }
        answered_ = key_of(*key);
        return false;
    }
    if (event->spontaneous() && watched->isWidgetType() && claimed_ == key_of(*key)) {
        // Came straight through (no bridge held it): its turn.
        claimed_.reset();
        if (match_shortcut(static_cast<QWidget*>(watched)->window()->windowHandle(), *key, true)) {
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
