#include "platform/alt_chords_stay_keys.h"

#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>
#include <memory>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTimer>
#include <QWindow>

#include "compositor_keymap.h"

namespace tallisk {
namespace {

struct context_unref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

// The compositor keymap's key that types `text` in some layout; Wayland does not name it.
std::optional<quint32> key_typing(const QString& text) {
    const std::unique_ptr<xkb_context, context_unref> context(
        xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context) return {};
    const keymap_pointer keymap = compositor_keymap(context.get());
    if (!keymap) return {};
    // Compose writes lam-alef as two letters, the key's symbol as one ligature; NFKC matches them.
    const QString wanted = text.normalized(QString::NormalizationForm_KC);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap.get());
         key <= xkb_keymap_max_keycode(keymap.get()); ++key) {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
        for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
            for (xkb_level_index_t level = 0; level < 2; ++level) {
                const xkb_keysym_t* symbols = nullptr;
                if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, level, &symbols) !=
                    1) {
                    continue;
                }
                char typed[16] = {};
                if (xkb_keysym_to_utf8(symbols[0], typed, sizeof typed) <= 0) continue;
                if (QString::fromUtf8(typed).normalized(QString::NormalizationForm_KC) == wanted) {
                    return key;
                }
            }
        }
    }
    return {};
}

Qt::KeyboardModifiers modifiers_of(quint32 state) {
    Qt::KeyboardModifiers modifiers = Qt::AltModifier;
    if ((state & XCB_MOD_MASK_SHIFT) != 0) modifiers |= Qt::ShiftModifier;
    if ((state & XCB_MOD_MASK_4) != 0) modifiers |= Qt::MetaModifier;
    return modifiers;
}

class alt_chords_stay_keys : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // Wayland has no native key events: text composed under Alt stands for its key.
    bool wayland_ = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool resend_wayland_chord(QWindow& window, const QString& text);

    // The X11 key press with Alt held that Qt is handling now.
    struct alt_chord {
        quint32 time;
        quint32 keycode;
        quint32 state;
    };
    std::optional<alt_chord> pressing_;
};

bool alt_chords_stay_keys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    pressing_.reset();
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Alt is Mod1; with Control too, a layout may type on purpose (AltGr as Ctrl+Alt).
    if ((press->state & XCB_MOD_MASK_1) == 0 || (press->state & XCB_MOD_MASK_CONTROL) != 0) {
        return false;
    }
    pressing_ = alt_chord{press->time, press->detail, press->state};
    // Compose answers while Qt handles this event; anything later is another key's.
    QTimer::singleShot(0, this, [this] { pressing_.reset(); });
    return false;
}

bool alt_chords_stay_keys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::InputMethod) return QObject::eventFilter(watched, event);
    const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
    if (text.isEmpty()) return false;
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr) return false;
    if (!pressing_) return wayland_ && resend_wayland_chord(*window, text);
    const alt_chord chord = *pressing_;
    pressing_.reset();
    // No text and no symbol: Qt's key mapper finds the key's letters from its scan code.
    QWindowSystemInterface::handleExtendedKeyEvent(window, chord.time, QEvent::KeyPress,
                                                   Qt::Key_unknown, modifiers_of(chord.state),
                                                   chord.keycode, 0, chord.state, QString());
    return true;
}

bool alt_chords_stay_keys::resend_wayland_chord(QWindow& window, const QString& text) {
    // Asked of the window system: the application hears of the Alt press only later.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    if (!held.testFlag(Qt::AltModifier) || held.testFlag(Qt::ControlModifier)) return false;
    const std::optional<quint32> key = key_typing(text);
    if (!key) return false;
    QWindowSystemInterface::handleExtendedKeyEvent(
        &window, QEvent::KeyPress, Qt::Key_unknown,
        held & (Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier), *key, 0, 0, QString());
    return true;
}

}  // namespace

void keep_alt_chords_as_keys() {
    static alt_chords_stay_keys* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return;
    filter = new alt_chords_stay_keys(QCoreApplication::instance());
    filter->wayland_ = platform == QLatin1String("wayland");
    if (!filter->wayland_) QCoreApplication::instance()->installNativeEventFilter(filter);
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tallisk
