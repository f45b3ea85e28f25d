#pragma once

class QWidget;

namespace tallisk {

// Centres a window before its first show, frame included where the window manager tells
// the frame's size in advance.
void centre_on_screen(QWidget& window);

}  // namespace tallisk
