#include "platform/desktop_colour_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

namespace tallisk {
namespace {

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings_interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString scheme_key = QStringLiteral("color-scheme");

// A running portal answers in milliseconds; a busy one must not hold up the start.
constexpr int read_timeout_ms = 250;

// Portals before interface version 2 wrap the value in a second variant.
std::optional<colour_scheme> scheme_of(QVariant value) {
    // A loop, so one layer or two both work: a variant holding a variant holding 1 unwraps twice
    // and gives dark.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool number = false;
    const uint scheme = value.toUInt(&number);
    // Not a number means no answer, and the caller keeps what it had. A 0 or an unknown number
    // such as 3 is an answer, no preference, and overrides even a dark GNOME setting.
    if (!number) return std::nullopt;
    if (scheme == 1) return colour_scheme::dark;
    if (scheme == 2) return colour_scheme::light;
    return colour_scheme::no_preference;
}

QDBusMessage portal_read() {
    QDBusMessage read = QDBusMessage::createMethodCall(portal_service, portal_path,
                                                       settings_interface, QStringLiteral("Read"));
    read << appearance << scheme_key;
    return read;
}

}  // namespace

desktop_colour_scheme::desktop_colour_scheme(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        follow_gnome();
        return;
    }
    bus.connect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"),
                this, SLOT(portal_setting_changed(QDBusMessage)));

    // Asked without starting the portal: one that runs answers while the window is being
    // built, and current() waits for that answer.
    QDBusMessage read = portal_read();
    read.setAutoStartService(false);
    first_read_ = bus.asyncCall(read, read_timeout_ms);
    auto* watcher = new QDBusPendingCallWatcher(*first_read_, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                take_first_answer();
                call->deleteLater();
            });
}

colour_scheme desktop_colour_scheme::current() {
    if (first_read_) {
        first_read_->waitForFinished();
        take_first_answer();
    }
    return current_;
}

void desktop_colour_scheme::take_first_answer() {
    if (!first_read_) return;
    const QDBusMessage reply = first_read_->reply();
    first_read_.reset();
    // The first answer is the start value, not a change.
    if (take_portal_answer(reply, false)) return;
    // No scheme from a portal: GNOME's setting stands in, read only now, as GSettings maps
    // its schemas and database at every start where a portal answers.
    follow_gnome();
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        // No portal runs: the bus starts one, and GNOME's setting holds until it answers.
        auto* watcher = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(portal_read()), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* call) {
                    take_portal_answer(call->reply(), true);
                    call->deleteLater();
                });
    }
}

void desktop_colour_scheme::follow_gnome() {
    gnome_.emplace([this](colour_scheme) { settle(); });
    current_ = gnome_->current();
}

bool desktop_colour_scheme::take_portal_answer(const QDBusMessage& reply, bool report) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    const std::optional<colour_scheme> scheme = scheme_of(reply.arguments().constFirst());
    if (!scheme) return false;
    portal_ = scheme;
    if (report) {
        settle();
    } else {
        current_ = *scheme;
    }
    return true;
}

void desktop_colour_scheme::portal_setting_changed(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    // The portal sends this signal for every setting it holds, with namespace, key and value as
    // its arguments.
    if (arguments.size() != 3 || arguments[0].toString() != appearance ||
        arguments[1].toString() != scheme_key) {
        return;
    }
    const std::optional<colour_scheme> scheme = scheme_of(arguments[2]);
    if (!scheme) return;
    portal_ = scheme;
    settle();
}

void desktop_colour_scheme::settle() {
    const colour_scheme now = portal_  ? *portal_
                              : gnome_ ? gnome_->current()
                                       : colour_scheme::no_preference;
    if (now == current_) return;
    current_ = now;
    emit changed(now);
}

}  // namespace tallisk
