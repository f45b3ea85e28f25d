#include "platform/alt_chords_stay_keys.h"

#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTimer>
#include <QWindow>

namespace tallisk {
namespace {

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    // The compose input context answers while Qt handles this very event; anything later
    // belongs to another key.
    QTimer::singleShot(0, this, [this] { pressing_.reset(); });
    return false;
}

bool alt_chords_stay_keys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::InputMethod || !pressing_) {
        return QObject::eventFilter(watched, event);
    }
    if (static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) return false;
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr) return false;
    const alt_chord chord = *pressing_;
    pressing_.reset();
    // No text and no symbol: Qt's key mapper finds the key's letters from its scan code.
    QWindowSystemInterface::handleExtendedKeyEvent(window, chord.time, QEvent::KeyPress,
                                                   Qt::Key_unknown, modifiers_of(chord.state),
                                                   chord.keycode, 0, chord.state, QString());
    return true;
}

}  // namespace

void keep_alt_chords_as_keys() {
    static alt_chords_stay_keys* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    filter = new alt_chords_stay_keys(QCoreApplication::instance());
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tallisk
