#pragma once

namespace tallisk {

// Picks the window system, unless the user chose one with QT_QPA_PLATFORM. In a Wayland
// session whose compositor draws window frames itself (it offers xdg-decoration, as KWin
// does), the program is a Wayland client, sharp at every scale. Under other compositors
// (GNOME's, weston) it connects to XWayland first, where it can place its windows centred and
// ask for their title bars, and to Wayland only where no X server answers. Call before the
// application object is created; the choice is not handed on to the programs that the links
// open.
void choose_window_system();

}  // namespace tallisk
