#include "platform/application_identity.h"

#include <QGuiApplication>
#include <QString>

#include "platform/version.h"

namespace tallisk {

void set_application_identity() {
    // The name is also the class half of the X11 window class ("tallisk", "Tallisk"), which
    // the launcher entry's StartupWMClass names. The desktop file name, the entry's file name
    // without ".desktop", becomes the Wayland app id, which compositors match to the entry
    // directly.
    QGuiApplication::setApplicationName(QStringLiteral("Tallisk"));
    QGuiApplication::setApplicationVersion(version_text());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Tallisk"));
}

QString version_text() {
    return QStringLiteral("%1.%2").arg(version_major).arg(version_minor);
}

}  // namespace tallisk
