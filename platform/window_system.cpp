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
    // Outside Wayland, Qt takes X11 by itself.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    // Scaled X11 windows look soft; prefer Wayland where the compositor draws the frames.
    const bool wayland_first =
        qEnvironmentVariableIsEmpty("DISPLAY") || compositor_offers("zxdg_decoration_manager_v1");
    qputenv(platform_variable, wayland_first ? "wayland;xcb" : "xcb;wayland");
    qAddPreRoutine(forget_choice);
}

}  // namespace tallisk
