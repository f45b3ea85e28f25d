#pragma once

#include <optional>

#include <QMargins>

class QWidget;

namespace tallisk {

// Requests to an X11 window manager that Qt does not make; no-ops on other platforms.

// Title bar with caption only, move only (Qt's hints would get every box). Call after the
// native window exists, before it is shown.
void ask_for_title_bar_only(QWidget& window);

// The frame the window manager will add, asked before mapping (_NET_REQUEST_FRAME_EXTENTS);
// empty where that is unsupported or unanswered within a short wait.
std::optional<QMargins> frame_extents_before_map(QWidget& window);

// Sets _KDE_NET_WM_DESKTOP_FILE and _GTK_APPLICATION_ID (Qt's xcb sets neither) on every X11
// window, for the task manager's icon under XWayland. Call once after the application exists.
void name_desktop_entry_on_x11_windows();

}  // namespace tallisk
