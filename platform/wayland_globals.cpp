/*
 * Opens a brief Wayland connection of its own, separate from Qt's, and compares each global the
 * registry announces with the wanted name.
 */
#include "wayland_globals.h"

#include <cstring>

#include <wayland-client.h>

namespace tallisk {
namespace {

struct search {
    const char* interface;
    bool found = false;
};

void on_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* wanted = static_cast<search*>(data);
    if (std::strcmp(interface, wanted->interface) == 0) wanted->found = true;
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener listener = {on_global, on_global_remove};

}  // namespace

bool compositor_offers(const char* interface) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    search wanted{interface};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &wanted);
    // Waits until the compositor has answered the registry request; on_global runs during this
    // wait, so without it found would still be false.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return wanted.found;
}

}  // namespace tallisk
