#include "platform/physical_key_letter.h"

#include <memory>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>
#include <QGuiApplication>

namespace tallisk {
namespace {

struct context_unref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct keymap_unref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using keymap_pointer = std::unique_ptr<xkb_keymap, keymap_unref>;

// The X server's current keymap, through the program's own connection.
keymap_pointer x11_keymap(xkb_context* context) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return {};
    xcb_connection_t* connection = x11->connection();
    static const bool extension_ready =
        xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 1;
    if (!extension_ready) return {};
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return {};
    return keymap_pointer(
        xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// What the compositor's seat says of itself on a connection of this file's own.
struct seat_answer {
    xkb_context* context;
    wl_seat* seat = nullptr;
    bool has_keyboard = false;
    keymap_pointer keymap;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* answer = static_cast<seat_answer*>(data);
    if (answer->seat == nullptr && std::string_view(interface) == wl_seat_interface.name) {
        answer->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

void on_capabilities(void* data, wl_seat*, uint32_t capabilities) {
    static_cast<seat_answer*>(data)->has_keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
}
void on_seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener seat_listener = {on_capabilities, on_seat_name};

void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* answer = static_cast<seat_answer*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            answer->keymap.reset(xkb_keymap_new_from_buffer(
                answer->context, static_cast<const char*>(text), size - 1,
                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
            munmap(text, size);
        }
    }
    close(fd);
}
void on_enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void on_leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void on_key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboard_listener = {on_keymap, on_enter,     on_leave,
                                                on_key,    on_modifiers, on_repeat_info};

// The Wayland compositor's current keymap, which it hands to every keyboard a client asks
// for. Qt keeps its own copy out of reach, so a connection of this file's own asks again.
keymap_pointer wayland_keymap(xkb_context* context) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return {};
    seat_answer answer{context, nullptr, false, {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &answer);
    wl_display_roundtrip(display);
    if (answer.seat != nullptr) {
        wl_seat_add_listener(answer.seat, &seat_listener, &answer);
        wl_display_roundtrip(display);
        if (answer.has_keyboard) {
            wl_keyboard* keyboard = wl_seat_get_keyboard(answer.seat);
            wl_keyboard_add_listener(keyboard, &keyboard_listener, &answer);
            wl_display_roundtrip(display);
            wl_keyboard_destroy(keyboard);
        }
        wl_seat_destroy(answer.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return std::move(answer.keymap);
}

}  // namespace

std::optional<Qt::Key> latin_letter_of_physical_key(quint32 native_scan_code) {
    if (qGuiApp == nullptr || native_scan_code == 0) return {};
    // Read afresh each time: layouts change while the program runs, and this is asked only for
    // the rare chord whose own group offers no letter.
    const std::unique_ptr<xkb_context, context_unref> context(
        xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context) return {};
    const keymap_pointer keymap = QGuiApplication::platformName() == QLatin1String("wayland")
                                      ? wayland_keymap(context.get())
                                      : x11_keymap(context.get());
    if (!keymap) return {};

    const xkb_keycode_t key = native_scan_code;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t* symbols = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, 0, &symbols) != 1) continue;
        const xkb_keysym_t symbol = xkb_keysym_to_lower(symbols[0]);
        if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) {
            return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(symbol - XKB_KEY_a));
        }
    }
    return {};
}

}  // namespace tallisk
