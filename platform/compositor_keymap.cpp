/*
 * Fetches the compositor's keymap over a second, short-lived Wayland connection. The listeners
 * fill one seat_answer local to compositor_keymap, and each stage needs the one before: the
 * registry gives a seat, the seat says whether it has a keyboard, and the keyboard sends the
 * keymap. A blocking roundtrip ends each stage, so the callbacks run before the function returns.
 * A stage that yields nothing leaves the result empty.
 */
#include "compositor_keymap.h"

#include <string_view>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace tallisk {
namespace {

// What the compositor's seat says of itself.
struct seat_answer {
    xkb_context* context;
    wl_seat* seat = nullptr;
    bool has_keyboard = false;
    keymap_pointer keymap;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* answer = static_cast<seat_answer*>(data);
    // The first seat announced wins. Bound at version 1, it sends no name, and its keyboard no
    // repeat rate.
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
    // The size counts the text's closing NUL, which the parser must not see, hence size - 1 below;
    // a size of 0 would wrap round to a huge length.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            answer->keymap.reset(xkb_keymap_new_from_buffer(
                answer->context, static_cast<const char*>(text), size - 1,
                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
            munmap(text, size);
        }
    }
    // The descriptor is ours once the event arrives, so it is closed even when the format is not
    // one we read.
    close(fd);
}
// libwayland aborts on an event whose listener entry is null, so events of no interest get empty
// functions.
void on_enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void on_leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void on_key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_repeat_info(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboard_listener = {on_keymap, on_enter,     on_leave,
                                                on_key,    on_modifiers, on_repeat_info};

}  // namespace

keymap_pointer compositor_keymap(xkb_context* context) {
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
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(answer.keymap);
}

}  // namespace tallisk
