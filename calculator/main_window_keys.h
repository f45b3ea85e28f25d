#pragma once

#include <QObject>

class QWidget;

namespace tallisk {

// Two keyboard rules of the main window that Qt does not give by itself:
// - Enter (Return or the keypad's Enter) presses the focused button or toggles the focused
//   check box, as Space does. The window has no default button, so nothing else answers it.
// - A keystroke with Alt never types into a text field. Alt plus a letter is an access key;
//   where no enabled control owns it, Qt would hand the letter to the field instead.
class main_window_keys : public QObject {
    Q_OBJECT

public:
    // Watches every button, check box and text field of `window`.
    explicit main_window_keys(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tallisk
