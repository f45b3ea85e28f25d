#include "platform/window_system.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace tallisk {
namespace {

constexpr char platform_variable[] = "QT_QPA_PLATFORM";

// Runs once the application object has picked its platform.
void forget_preference() {
    qunsetenv(platform_variable);
}

}  // namespace

void prefer_x11_window_system() {
    // Under XWayland the window is placed centred and its title bar follows the window's
    // rules (no box at all on the About window); a Wayland client can do neither.
    if (!qEnvironmentVariableIsEmpty(platform_variable)) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;  // no X server: Qt's own choice
    // Outside a Wayland session there is nothing to fall back to: Qt takes X11 by itself.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    qputenv(platform_variable, "xcb;wayland");
    qAddPreRoutine(forget_preference);
}

}  // namespace tallisk
