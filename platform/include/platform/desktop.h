#pragma once

#include <QString>

#include "platform/clock_and_locale.h"
#include "platform/failure_buttons.h"

class QWidget;

namespace tallisk {

// The windows' only way to the desktop, so that tests can put a fake in its place.
class desktop : public clock_and_locale {
public:
    // Modal error box with OK, or Retry and Cancel (the first is the default); returns once
    // the user has closed it.
    virtual void show_failure_box(QWidget* parent, const QString& title, const QString& message,
                                  tallisk::failure_buttons buttons) = 0;

    // Hands a web or mailto: address to the desktop's "open" action; the outcome is ignored.
    virtual void open_target(const QString& target) = 0;
};

}  // namespace tallisk
