#pragma once

#include <optional>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>

#include "platform/colour_scheme.h"
#include "platform/gnome_colour_scheme.h"

class QString;

namespace tallisk {

// The desktop's light or dark preference: the portal's where one answers, else GNOME's, which
// is read only then. Follows changes while the program runs.
class desktop_colour_scheme : public QObject {
    Q_OBJECT

public:
    explicit desktop_colour_scheme(QObject* parent = nullptr);

    // The first call waits at most a quarter of a second for a running portal's answer, which
    // is then the start value rather than a change.
    colour_scheme current();

    // Takes the whole message: Qt 6.4's D-Bus connects no slot taking a QDBusVariant, and
    // finds only public slots.
    Q_SLOT void portal_setting_changed(const QDBusMessage& signal);

signals:
    void changed(tallisk::colour_scheme scheme);

private:
    void take_first_answer();
    // False where the reply holds no scheme.
    bool take_portal_answer(const QDBusMessage& reply, bool report);
    // From the first answer on, where no portal gave a scheme.
    void follow_gnome();
    void settle();

    std::optional<gnome_colour_scheme> gnome_;
    std::optional<colour_scheme> portal_;
    colour_scheme current_ = colour_scheme::no_preference;
    // The read sent at construction, until its answer is taken.
    std::optional<QDBusPendingCall> first_read_;
};

}  // namespace tallisk
