#pragma once

namespace tallisk {

// Names the program's desktop entry on each of its X11 windows, as KWin
// (_KDE_NET_WM_DESKTOP_FILE) and GNOME Shell (_GTK_APPLICATION_ID) read it, so that a task
// manager shows the entry's name and icon under XWayland too; Qt's xcb plug-in sets neither.
// Call after the application object exists; does nothing on other platforms.
void name_desktop_entry_on_x11_windows();

}  // namespace tallisk
