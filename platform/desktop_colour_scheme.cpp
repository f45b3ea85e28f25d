#include "platform/desktop_colour_scheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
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
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool number = false;
    const uint scheme = value.toUInt(&number);
    if (!number) return std::nullopt;
    if (scheme == 1) return colour_scheme::dark;
    if (scheme == 2) return colour_scheme::light;
    return colour_scheme::no_preference;
}

}  // namespace

desktop_colour_scheme::desktop_colour_scheme(QObject* parent)
    : QObject(parent), gnome_([this](colour_scheme) { settle(); }) {
    current_ = gnome_.current();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"),
                this, SLOT(portal_setting_changed(QDBusMessage)));

    QDBusMessage read = QDBusMessage::createMethodCall(portal_service, portal_path,
                                                       settings_interface, QStringLiteral("Read"));
    read << appearance << scheme_key;
    // A running portal answers before the first window shows; one still to start answers
    // later, and GNOME's setting holds until then.
    if (bus.interface()->isServiceRegistered(portal_service)) {
        take_portal_answer(bus.call(read, QDBus::Block, read_timeout_ms));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                take_portal_answer(call->reply());
                call->deleteLater();
            });
}

void desktop_colour_scheme::take_portal_answer(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    const std::optional<colour_scheme> scheme = scheme_of(reply.arguments().constFirst());
    if (!scheme) return;
    portal_ = scheme;
    settle();
}

void desktop_colour_scheme::portal_setting_changed(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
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
    const colour_scheme now = portal_ ? *portal_ : gnome_.current();
    if (now == current_) return;
    current_ = now;
    emit changed(now);
}

}  // namespace tallisk
