#pragma once

#include <optional>

#include <QMargins>

class QWidget;

namespace tallisk {

// What the program asks of an X11 window manager beyond what Qt asks by itself. On any other
// platform (Wayland, offscreen) these do nothing.

// Asks for a title bar with the caption and nothing else: no window menu, no close, minimise
// or maximise box, and only the move function. Qt's own hints for such a window leave the
// decorations to the window manager, which then draws every box. Call it after the native
// window exists and before it is shown.
void ask_for_title_bar_only(QWidget& window);

// The border and title bar the window manager will put around the window, asked for before
// the window is mapped (_NET_REQUEST_FRAME_EXTENTS). Empty where no window manager runs, where
// it does not offer that request, or where it does not answer within a short wait.
std::optional<QMargins> frame_extents_before_map(QWidget& window);

// Names the program's desktop entry on each of its X11 windows, as KWin
// (_KDE_NET_WM_DESKTOP_FILE) and GNOME Shell (_GTK_APPLICATION_ID) read it, so that a task
// manager shows the entry's name and icon under XWayland too; Qt's xcb plug-in sets neither.
// Call once after the application object exists.
void name_desktop_entry_on_x11_windows();

}  // namespace tallisk
