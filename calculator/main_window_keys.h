#pragma once

#include <QObject>

#include "platform/clock_and_locale.h"

class QLineEdit;
class QWidget;

namespace tallisk {

// Three keyboard rules of the main window that Qt does not give by itself:
// - Enter (Return or the keypad's Enter) presses the focused button or toggles the focused
//   check box, as Space does. The window has no default button, so nothing else answers it.
// - A keystroke with Alt never types into a text field. Alt plus a letter is an access key;
//   where no enabled control owns it, Qt would hand the letter to the field instead.
// - The number pad's decimal key enters in an editable field what the keypads' "." key
//   enters (decimal_key_text), whether the keyboard layout gives it "." or ",". The main
//   keyboard's "." and ",", and the same key as Delete with NumLock off, stay as they are.
class main_window_keys : public QObject {
    Q_OBJECT

public:
    // Watches every button, check box and text field of `window`. `testnumber_textbox` and
    // `locale` decide the decimal key's text, as for the keypads.
    main_window_keys(QWidget& window, const QLineEdit& testnumber_textbox,
                     clock_and_locale& locale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QLineEdit& testnumber_textbox_;
    clock_and_locale& locale_;
};

}  // namespace tallisk
