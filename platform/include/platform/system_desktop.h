#pragma once

#include "platform/desktop.h"

namespace tallisk {

// The real desktop: Qt's message box, xdg-open, the system clock and locale.
class system_desktop final : public desktop {
public:
    void show_failure_box(QWidget* parent, const QString& title, const QString& message,
                          tallisk::failure_buttons buttons) override;
    void open_target(const QString& target) override;
    double seconds_since_midnight() override;
    QString decimal_separator() override;
};

}  // namespace tallisk
