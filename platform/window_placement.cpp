#include "platform/window_placement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/x11_window_manager.h"

namespace tallisk {

void centre_on_screen(QWidget& window) {
    window.winId();  // makes the native window, which the window manager is asked about
    const QMargins frame = frame_extents_before_map(window).value_or(QMargins());
    QRect whole(QPoint(), window.size().grownBy(frame));
    whole.moveCenter(window.screen()->availableGeometry().center());
    // The window manager keeps the client area where it is put, inside the frame.
    window.setGeometry(QRect(whole.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

}  // namespace tallisk
