#pragma once

#include <QObject>

#include "platform/clock_and_locale.h"

class QWidget;

namespace tallisk {

class line_field;

// Main-window key rules Qt lacks:
// - Enter clicks the focused button or check box, as Space does (there is no default button).
// - Alt+key never types into a field, even when no enabled control owns the access key.
// - The number pad's decimal key types decimal_key_text(), whether the layout gives "." or ",".
class main_window_keys : public QObject {
    Q_OBJECT

public:
    // Watches `window`'s buttons, check boxes and fields; the other two decide the decimal key.
    main_window_keys(QWidget& window, const line_field& testnumber_textbox,
                     clock_and_locale& locale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const line_field& testnumber_textbox_;
    clock_and_locale& locale_;
};

}  // namespace tallisk
