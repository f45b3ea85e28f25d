#pragma once

#include <QByteArray>
#include <QString>

namespace tallisk {

// The line printed when no display opens: which one was tried (empty values when unset) and
// how to run the program, or, when Qt's Wayland plug-in is missing, which package has it.
QString display_failure_line(const QByteArray& platform, const QByteArray& x11_display,
                             const QByteArray& wayland_display, bool wayland_plugin_found);

// Whether Qt's fatal message ("Available platform plugins are: ...") lists wayland.
bool lists_wayland_plugin(const QString& fatal_message);

// While alive, turns Qt's no-display fatal message (advice to reinstall, then a core dump)
// into display_failure_line and exit status 1; other messages wait until it ends.
class display_failure_guard {
public:
    display_failure_guard();
    ~display_failure_guard();
    display_failure_guard(const display_failure_guard&) = delete;
    display_failure_guard& operator=(const display_failure_guard&) = delete;
};

}  // namespace tallisk
