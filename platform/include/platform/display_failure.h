#pragma once

#include <QByteArray>
#include <QString>

namespace tallisk {

// The one line the program prints when it cannot open a display, naming the display it
// tried (from the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, empty when unset)
// and how to run the program. Where Wayland was to be used and Qt has no Wayland platform
// plug-in, the line says that and which package provides it instead.
QString display_failure_line(const QByteArray& platform, const QByteArray& x11_display,
                             const QByteArray& wayland_display, bool wayland_plugin_found);

// Whether Qt's fatal message about the window platform lists a Wayland plug-in among those it
// found ("Available platform plugins are: offscreen, wayland, xcb.").
bool lists_wayland_plugin(const QString& fatal_message);

// Qt ends a program whose display cannot be opened with a fatal message about reinstalling
// the application, and a core dump. While one of these lives, that fatal message turns into
// display_failure_line and exit status 1. Other messages are held back and passed on when
// it ends, so that the failure alone prints one line.
class display_failure_guard {
public:
    display_failure_guard();
    ~display_failure_guard();
    display_failure_guard(const display_failure_guard&) = delete;
    display_failure_guard& operator=(const display_failure_guard&) = delete;
};

}  // namespace tallisk
