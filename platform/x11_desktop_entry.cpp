/*
 * Writes the application's desktop file name onto X11 windows as they get their native surface. An
 * event filter on the application object watches for that moment, so windows are covered without
 * registering themselves; one whose surface existed before the filter was installed is not named
 * unless its surface is created again.
 */
#include "platform/x11_desktop_entry.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace tallisk {
namespace {

class desktop_entry_on_windows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            // The native window exists from this event on, so winId() below returns its id. A
            // window whose surface is recreated passes here again and its new native window is
            // named too.
            name_entry(*static_cast<QWindow*>(watched));
        }
        return false;
    }

private:
    static void name_entry(QWindow& window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) return;
        xcb_connection_t* connection = x11->connection();
        const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
        if (entry.isEmpty()) return;

        constexpr std::array<const char*, 3> names{"UTF8_STRING", "_KDE_NET_WM_DESKTOP_FILE",
                                                   "_GTK_APPLICATION_ID"};
        // The requests are all sent before the first reply is awaited, so the three names cost
        // about one round trip to the server.
        std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            cookies[i] = xcb_intern_atom(connection, 0, std::strlen(names[i]), names[i]);
        }
        std::array<xcb_atom_t, names.size()> atoms{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
            if (!reply) return;
            atoms[i] = reply->atom;
        }
        const auto id = static_cast<xcb_window_t>(window.winId());
        // Starts at 1 because atoms[0], UTF8_STRING, is the type of both properties. Format 8
        // makes the length a count of bytes, which the UTF-8 entry's size is.
        for (std::size_t i = 1; i < atoms.size(); ++i) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[i], atoms[0], 8,
                                static_cast<std::uint32_t>(entry.size()), entry.constData());
        }
        // xcb buffers requests; this sends the properties now instead of with some later request.
        xcb_flush(connection);
    }
};

}  // namespace

void name_desktop_entry_on_x11_windows() {
    static desktop_entry_on_windows* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    filter = new desktop_entry_on_windows(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tallisk
