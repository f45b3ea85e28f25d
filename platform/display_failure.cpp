/*
 * Turns Qt's abort for want of a usable display into one readable line on stderr and a plain
 * failure exit. While a display_failure_guard lives, its message handler holds back ordinary
 * messages, and a fatal one ends the process with a line worked out from the environment and Qt's
 * plug-in list. If no fatal message comes, the guard's destructor restores the earlier handler and
 * replays what was held. The handler and the list are file-wide, so only one guard may live at a
 * time.
 */
#include "platform/display_failure.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QStringList>
#include <QtGlobal>

namespace tallisk {
namespace {

// Owns copies of the category and the text, as the message context only lends its pointers for the
// length of the call. File, line and function are not kept.
struct held_message {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler previous_handler = nullptr;
std::vector<held_message> held_messages;

void hold_or_end(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held_messages.push_back({type, context.category ? context.category : "", text});
        return;
    }
    const QString line =
        display_failure_line(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                             qgetenv("WAYLAND_DISPLAY"), lists_wayland_plugin(text));
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    // _Exit need not flush the C streams, so the line is pushed out first. Messages held until now
    // are dropped with the process.
    std::fflush(stderr);
    // Nothing needs tearing down yet: end without the core dump.
    std::_Exit(EXIT_FAILURE);
}

QString quoted(const QByteArray& value) {
    return QLatin1Char('"') + QString::fromLocal8Bit(value) + QLatin1Char('"');
}

}  // namespace

// Reads the plug-in names out of Qt's fatal text: "Available platform plugins are: wayland-egl,
// xcb." gives "wayland-egl" and "xcb", hence false, since only the whole name "wayland" counts.
bool lists_wayland_plugin(const QString& fatal_message) {
    static const QString heading = QStringLiteral("Available platform plugins are: ");
    const qsizetype start = fatal_message.indexOf(heading);
    if (start < 0) return false;  // Qt found no platform plug-in at all
    qsizetype end = fatal_message.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = fatal_message.size();
    QString list = fatal_message.mid(start + heading.size(), end - start - heading.size());
    // Without this the last name would keep the sentence's full stop, and "wayland." would not
    // match.
    if (list.endsWith(QLatin1Char('.'))) list.chop(1);
    for (const QString& name : list.split(QStringLiteral(", "))) {
        if (name.trimmed() == QStringLiteral("wayland")) return true;
    }
    return false;
}

QString display_failure_line(const QByteArray& platform, const QByteArray& x11_display,
                             const QByteArray& wayland_display, bool wayland_plugin_found) {
    const QString how = QStringLiteral(
        "Start tallisk from a graphical desktop session, or set DISPLAY (X11) or "
        "WAYLAND_DISPLAY (Wayland) to a running one.");
    // A prefix test, so that "wayland-egl" counts as asking for Wayland too.
    const bool wayland_asked = platform.startsWith("wayland");
    // Without an X server, a Wayland display is what Qt tries first.
    const bool wayland_wanted = wayland_asked || (platform.isEmpty() && x11_display.isEmpty() &&
                                                  !wayland_display.isEmpty());
    if (wayland_wanted && !wayland_plugin_found) {
        const QString where =
            wayland_display.isEmpty()
                ? QStringLiteral("Wayland")
                : QStringLiteral("the Wayland display %1").arg(quoted(wayland_display));
        // Returned without the general advice in `how`: setting a display variable cannot help
        // while the plug-in is absent.
        return QStringLiteral(
                   "tallisk: cannot show a window on %1: Qt's Wayland platform plug-in is not "
                   "installed. Install the package qt6-wayland, or start tallisk in an X11 "
                   "session.")
            .arg(where);
    }
    QString what;
    // The order decides the message. With all three variables empty, the last branch says DISPLAY
    // is not set. With the platform "wayland", its plug-in present and no WAYLAND_DISPLAY, the
    // same branch names WAYLAND_DISPLAY, which is why the branch before it excludes wayland_asked.
    if (wayland_wanted && !wayland_display.isEmpty()) {
        what = QStringLiteral("cannot connect to the Wayland display %1.")
                   .arg(quoted(wayland_display));
    } else if (!wayland_asked && !x11_display.isEmpty()) {
        what = QStringLiteral(
                   "cannot open the X display %1: no X server answers there, or it refuses the "
                   "connection.")
                   .arg(quoted(x11_display));
    } else if (!platform.isEmpty() && !platform.startsWith("xcb") && !wayland_asked) {
        what = QStringLiteral("cannot start the window platform %1 set in QT_QPA_PLATFORM.")
                   .arg(quoted(platform));
    } else {
        what =
            QStringLiteral("no display to show the window on: %1 is not set.")
                .arg(wayland_asked ? QStringLiteral("WAYLAND_DISPLAY") : QStringLiteral("DISPLAY"));
    }
    return QStringLiteral("tallisk: ") + what + QLatin1Char(' ') + how;
}

display_failure_guard::display_failure_guard() {
    previous_handler = qInstallMessageHandler(hold_or_end);
}

display_failure_guard::~display_failure_guard() {
    // Restored before the replay: otherwise a message logged meanwhile would be added to
    // held_messages during the loop over it.
    qInstallMessageHandler(previous_handler);
    for (const held_message& message : held_messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        previous_handler(message.type, context, message.text);
    }
    held_messages.clear();
}

}  // namespace tallisk
