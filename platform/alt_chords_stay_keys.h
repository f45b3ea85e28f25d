#pragma once

#include <optional>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QtGlobal>

namespace tallisk {

// An Alt chord is a command and never text. Qt's compose input context sees each X11 key
// before the shortcuts do and turns a key whose symbol has a compose sequence of its own (the
// lam-alef key of the Arabic layout types two letters) into text, Alt held or not; the key
// then never reaches the shortcuts. This drops such text and sends the key on as the key press
// Qt makes without an input method, so that the access key on it acts as on any other layout.
class alt_chords_stay_keys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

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

// Installs one alt_chords_stay_keys on the application. Call after the application object
// exists; it acts only on X11.
void keep_alt_chords_as_keys();

}  // namespace tallisk
