/*
 * Loads the Wayland client library at run time and makes registry and seat requests through the
 * pointers found in it. get() hands out the object only once load() has filled every pointer, so
 * the request methods call through them unchecked. Each request goes through proxy_marshal_flags_,
 * which sends it and returns the proxy for the new object.
 */
#include "wayland_client.h"

#include "library_symbols.h"

namespace tallisk {

const wayland_client* wayland_client::get() {
    // A failed attempt is remembered too: later calls return the same null without trying again.
    static const wayland_client* const loaded = []() -> const wayland_client* {
        // RTLD_LOCAL: the library stays out of the global scope that later lookups search.
        void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static wayland_client client;
        return client.load(library) ? &client : nullptr;
    }();
    return loaded;
}

bool wayland_client::load(void* library) {
    // The chain stops at the first missing symbol, so a library without wl_proxy_marshal_flags
    // counts as unavailable as a whole.
    return find_symbol(library, "wl_display_connect", display_connect_) &&
           find_symbol(library, "wl_display_disconnect", display_disconnect_) &&
           find_symbol(library, "wl_display_roundtrip", display_roundtrip_) &&
           find_symbol(library, "wl_proxy_marshal_flags", proxy_marshal_flags_) &&
           find_symbol(library, "wl_proxy_add_listener", proxy_add_listener_) &&
           find_symbol(library, "wl_proxy_destroy", proxy_destroy_) &&
           find_symbol(library, "wl_proxy_get_version", proxy_get_version_) &&
           find_symbol(library, "wl_registry_interface", registry_interface_) &&
           find_symbol(library, "wl_seat_interface", seat_interface_) &&
           find_symbol(library, "wl_keyboard_interface", keyboard_interface_);
}

// The three requests below are wl_display_get_registry, wl_registry_bind and
// wl_seat_get_keyboard of wayland-client-protocol.h, made through the opened library.

wl_registry* wayland_client::get_registry(wl_display* display) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(display);
    return reinterpret_cast<wl_registry*>(
        proxy_marshal_flags_(proxy, WL_DISPLAY_GET_REGISTRY, registry_interface_,
                             proxy_get_version_(proxy), 0, nullptr));
}

void* wayland_client::bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
                           std::uint32_t version) const {
    // The protocol leaves the new object's type open here, so the interface name and version
    // travel as arguments before the null, which holds the place of the new object's id.
    return proxy_marshal_flags_(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND, &interface,
                                version, 0, name, interface.name, version, nullptr);
}

wl_keyboard* wayland_client::get_keyboard(wl_seat* seat) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(seat);
    return reinterpret_cast<wl_keyboard*>(proxy_marshal_flags_(
        proxy, WL_SEAT_GET_KEYBOARD, keyboard_interface_, proxy_get_version_(proxy), 0, nullptr));
}

}  // namespace tallisk
