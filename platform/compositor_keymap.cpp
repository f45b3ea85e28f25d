/*
 * Asks the Wayland compositor for the keymap of its first seat and compiles it with xkbcommon.
 * Each request is followed by a roundtrip, during which the listeners write the replies into one
 * seat_answer on the caller's stack. The next step depends on those replies: the registry yields
 * the seat, the seat its capabilities, the keyboard its keymap. If a step yields nothing, the
 * result is an empty pointer.
 */
#include "compositor_keymap.h"

#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "wayland_client.h"

namespace tallisk {
namespace {

// What the compositor's seat says of itself.
struct seat_answer {
    const wayland_client& wayland;
    xkb_context* context;
    wl_seat* seat = nullptr;
    bool has_keyboard = false;
    keymap_pointer keymap;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* answer = static_cast<seat_answer*>(data);
    const wl_interface& seat = answer->wayland.seat_interface();
    // Compares the characters, not the pointers. With several seats, the first one announced is
    // kept.
    if (answer->seat == nullptr && std::string_view(interface) == seat.name) {
        answer->seat = static_cast<wl_seat*>(answer->wayland.bind(registry, name, seat, 1));
    }
}
// The handlers left empty still need their entries: libwayland aborts on an event whose listener
// entry is null.
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

void on_capabilities(void* data, wl_seat*, uint32_t capabilities) {
    static_cast<seat_answer*>(data)->has_keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
}
void on_seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener seat_listener = {on_capabilities, on_seat_name};

void on_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* answer = static_cast<seat_answer*>(data);
    // A size of 0 would make mmap fail and size - 1 wrap round to 4294967295.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            answer->keymap.reset(xkb_keymap_new_from_buffer(
                answer->context, static_cast<const char*>(text), size - 1,
                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
            munmap(text, size);
        }
    }
    // The descriptor belongs to the receiver, whatever the format, so it is closed on every path.
    close(fd);
}
void on_enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void on_leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void on_key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboard_listener = {on_keymap, on_enter,     on_leave,
                                                on_key,    on_modifiers, on_repeat_info};

}  // namespace

keymap_pointer compositor_keymap(xkb_context* context) {
    const wayland_client* wayland = wayland_client::get();
    if (wayland == nullptr) return {};
    wl_display* display = wayland->connect();
    if (display == nullptr) return {};
    seat_answer answer{*wayland, context, nullptr, false, {}};
    wl_registry* registry = wayland->get_registry(display);
    wayland->add_listener(registry, registry_listener, &answer);
    wayland->roundtrip(display);
    if (answer.seat != nullptr) {
        wayland->add_listener(answer.seat, seat_listener, &answer);
        wayland->roundtrip(display);
        // Requesting a keyboard from a seat that never had one is a protocol error, which ends the
        // connection.
        if (answer.has_keyboard) {
            wl_keyboard* keyboard = wayland->get_keyboard(answer.seat);
            wayland->add_listener(keyboard, keyboard_listener, &answer);
            wayland->roundtrip(display);
            wayland->destroy(keyboard);
        }
        wayland->destroy(answer.seat);
    }
    wayland->destroy(registry);
    wayland->disconnect(display);
    return std::move(answer.keymap);
}

}  // namespace tallisk
