#pragma once

namespace tallisk {

// Unless QT_QPA_PLATFORM is set: Wayland first where the compositor offers xdg-decoration
// (KWin) or no X server runs, else XWayland, for centred windows and title bars. Call before
// the application object; the choice is not passed on to programs the links open.
void choose_window_system();

}  // namespace tallisk
