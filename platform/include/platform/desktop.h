#pragma once

#include <QString>

#include "platform/clock_and_locale.h"
#include "platform/failure_buttons.h"

class QWidget;

namespace tallisk {

// What the program needs from the desktop around it. The windows reach the desktop only
// through this, so that tests can put a fake in its place. The clock and the locale come
// from clock_and_locale, which the keypads use on their own.
class desktop : public clock_and_locale {
public:
    // A modal box with the error icon, the title and the message, and either an OK button or
    // Retry and Cancel, the first of them the default. Returns when the user has closed it.
    virtual void show_failure_box(QWidget* parent, const QString& title, const QString& message,
                                  tallisk::failure_buttons buttons) = 0;

    // Hands a web address or a mailto: target to the desktop's "open" action. What becomes
    // of it is not looked at.
    virtual void open_target(const QString& target) = 0;
};

}  // namespace tallisk
