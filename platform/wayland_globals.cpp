/*
 * Connects to the compositor briefly, on a connection of its own, and reports whether one of its
 * announced globals has the given interface name.
 */
#include "wayland_globals.h"

#include <cstring>

#include "wayland_client.h"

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
    const wayland_client* wayland = wayland_client::get();
    if (wayland == nullptr) return false;
    wl_display* display = wayland->connect();
    if (display == nullptr) return false;
    search wanted{interface};
    wl_registry* registry = wayland->get_registry(display);
    wayland->add_listener(registry, listener, &wanted);
    // The global events are handled during this round trip, so the listener must be attached
    // before it; `wanted` lives on the stack and outlasts the registry.
    wayland->roundtrip(display);
    wayland->destroy(registry);
    wayland->disconnect(display);
    return wanted.found;
}

}  // namespace tallisk
