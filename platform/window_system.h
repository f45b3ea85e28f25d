#pragma once

namespace tallisk {

// Makes Qt connect to the X server first, XWayland included, and to a Wayland compositor
// only where no X server answers, unless the user chose a platform with QT_QPA_PLATFORM.
// Call before the application object is created; the choice is not handed on to the
// programs that the links open.
void prefer_x11_window_system();

}  // namespace tallisk
