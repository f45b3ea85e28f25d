#include "platform/application_identity.h"

#include <QGuiApplication>
#include <QString>

#include "platform/version.h"

namespace tallisk {

void set_application_identity() {
    // The name is the X11 window class the entry's StartupWMClass names; the desktop file
    // name is the Wayland app id.
    QGuiApplication::setApplicationName(QStringLiteral("Tallisk"));
    QGuiApplication::setApplicationVersion(version_text());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Tallisk"));
}

QString version_text() {
    return QStringLiteral("%1.%2").arg(version_major).arg(version_minor);
}

}  // namespace tallisk
