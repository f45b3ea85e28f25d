#include "platform/window_system.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "wayland_globals.h"

namespace tallisk {
namespace {

constexpr char platform_variable[] = "QT_QPA_PLATFORM";

// Runs once the application object has picked its platform.
void forget_choice() {
    qunsetenv(platform_variable);
}

}  // namespace

void choose_window_system() {
    if (!qEnvironmentVariableIsEmpty(platform_variable)) return;
    // Outside a Wayland session there is nothing to choose: Qt takes X11 by itself.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    // A compositor that scales X11 windows up draws them soft; one that draws the frames
    // itself gives a Wayland client a title bar as the desktop's own programs have.
    const bool wayland_first =
        qEnvironmentVariableIsEmpty("DISPLAY") || compositor_offers("zxdg_decoration_manager_v1");
    qputenv(platform_variable, wayland_first ? "wayland;xcb" : "xcb;wayland");
    qAddPreRoutine(forget_choice);
}

}  // namespace tallisk
