/*
 * Sets and reads window properties over the xcb connection that Qt already holds: the wished-for
 * decorations, the frame's size before mapping, and the desktop entry's name. Each task fetches
 * the connection, turns property names into atoms, then writes or reads with those atoms. Without
 * an X11 connection each task ends early and changes nothing. The two functions that take a widget
 * work on its native window, while the desktop entry is written by an event filter as native
 * windows appear.
 */
#include "platform/x11_window_manager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

namespace tallisk {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t motif_hints_functions = 1U << 0;
constexpr std::uint32_t motif_hints_decorations = 1U << 1;
constexpr std::uint32_t motif_function_move = 1U << 2;
constexpr std::uint32_t motif_decoration_border = 1U << 1;
constexpr std::uint32_t motif_decoration_title = 1U << 3;

// A window manager answers in a round trip or two; one that never does costs this once.
constexpr auto frame_answer_wait = std::chrono::milliseconds(200);

// xcb allocates replies with malloc and leaves them to the caller, so they must go to free, not
// delete. A null reply makes an empty pointer, which callers test.
template <typename Reply>
using reply_pointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
reply_pointer<Reply> owned(Reply* reply) {
    return reply_pointer<Reply>(reply, &std::free);
}

// Null when Qt runs on another platform plug-in, such as Wayland. The application object must
// exist, and the connection stays Qt's own, so callers must not disconnect it.
xcb_connection_t* x11_connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Interns every name in one round trip.
template <std::size_t count>
std::array<xcb_atom_t, count> atoms(xcb_connection_t* connection,
                                    const std::array<const char*, count>& names) {
    std::array<xcb_intern_atom_cookie_t, count> cookies{};
    // All requests go out before the first reply is awaited; joining the two loops would cost a
    // round trip per name. The 0 lets the server create an atom that doesn't exist yet.
    for (std::size_t i = 0; i < count; ++i) {
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, count> result{};
    for (std::size_t i = 0; i < count; ++i) {
        auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        result[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return result;
}

// The geometry reply carries the root of the window's own screen, so this holds with several
// screens too.
xcb_window_t root_of(xcb_connection_t* connection, xcb_window_t window) {
    auto reply =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether the running window manager lists `feature` in _NET_SUPPORTED on the root window.
bool window_manager_supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                             xcb_atom_t feature) {
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    // A property that isn't set still gets a reply, with format 0, so a null test alone would not
    // catch it.
    if (!reply || reply->format != 32) return false;
    const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes and an atom takes four: 240 bytes are 60 atoms.
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(listed, listed + length, feature) != listed + length;
}

std::optional<QMargins> read_frame_extents(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t extents) {
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit values make 16 bytes; a property not yet written has length 0 and gives an empty
    // result, which the polling caller takes as "not yet".
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // QMargins takes left, top, right, bottom, so the middle two change places: 1, 2, 30, 4
    // becomes QMargins(1, 30, 2, 4).
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                    static_cast<int>(value[1]), static_cast<int>(value[3]));
}

// Names the desktop entry on each native window as it is made, before it is mapped.
class desktop_entry_on_windows : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, it sees events before their receivers do. The window type test
    // makes the cast to QWindow valid, and returning false lets the event go on. A native window
    // that is made again is named again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            name_entry(*static_cast<QWindow*>(watched));
        }
        return false;
    }

private:
    static void name_entry(QWindow& window) {
        xcb_connection_t* connection = x11_connection();
        const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
        if (connection == nullptr || entry.isEmpty()) return;
        const auto [utf8_string, kde_entry, gtk_entry] = atoms<3>(
            connection, {"UTF8_STRING", "_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"});
        if (utf8_string == XCB_ATOM_NONE) return;
        for (const xcb_atom_t property : {kde_entry, gtk_entry}) {
            if (property == XCB_ATOM_NONE) continue;
            // With format 8 the length counts UTF-8 bytes, not characters, and leaves out the
            // closing null.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                                static_cast<xcb_window_t>(window.winId()), property, utf8_string, 8,
                                static_cast<std::uint32_t>(entry.size()), entry.constData());
        }
        xcb_flush(connection);
    }
};

}  // namespace

void ask_for_title_bar_only(QWidget& window) {
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr) return;
    const auto [motif_hints] = atoms<1>(connection, {"_MOTIF_WM_HINTS"});
    // The first word says which fields count: 1 | 2 = 3, functions and decorations. Then come 4
    // for moving and 2 | 8 = 10 for border and title.
    const std::array<std::uint32_t, 5> hints{
        motif_hints_functions | motif_hints_decorations, motif_function_move,
        motif_decoration_border | motif_decoration_title, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), motif_hints, motif_hints, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
}

// Blocks the calling thread until the answer comes or the wait runs out; empty means the frame's
// size is unknown.
std::optional<QMargins> frame_extents_before_map(QWidget& window) {
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr) return std::nullopt;
    const auto native = static_cast<xcb_window_t>(window.winId());
    const auto [supported, request, extents] = atoms<3>(
        connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    const xcb_window_t root = root_of(connection, native);
    // Asking first spares the full wait under a window manager that doesn't list the request.
    if (root == XCB_WINDOW_NONE || !window_manager_supports(connection, root, supported, request)) {
        return std::nullopt;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = native;
    message.type = request;
    // The message goes to the root with these masks because the window manager listens there; its
    // window field tells which window is meant.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // Each read is a round trip, giving the window manager its turn to answer.
    const auto deadline = std::chrono::steady_clock::now() + frame_answer_wait;
    while (true) {
        // Reading before looking at the clock ensures at least one read, however late the thread
        // runs.
        if (auto margins = read_frame_extents(connection, native, extents)) return margins;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void name_desktop_entry_on_x11_windows() {
    static desktop_entry_on_windows* filter = nullptr;
    // A second call must not install a second filter. A call before the application exists leaves
    // the pointer null, so a later one still works.
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    filter = new desktop_entry_on_windows(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tallisk
