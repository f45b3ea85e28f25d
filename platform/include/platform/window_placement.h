#pragma once

class QWidget;

namespace tallisk {

// Places a window that is about to be shown for the first time in the middle of its screen's
// available area: the whole window, border and title bar included, where the window manager
// tells their size before the window appears; the client area where it does not.
void centre_on_screen(QWidget& window);

}  // namespace tallisk
