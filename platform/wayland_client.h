#pragma once

#include <cstdint>

#include <wayland-client.h>

namespace tallisk {

// libwayland-client, opened the first time a compositor is asked: linked, it and libffi cost
// every start their loading and relocation, on X11 too, and lengthened every later library's
// symbol lookups. Its header's inline requests would link it, so this makes them itself.
class wayland_client {
public:
    // Null where the library is missing; opened once and kept.
    static const wayland_client* get();

    wl_display* connect() const { return display_connect_(nullptr); }
    void disconnect(wl_display* display) const { display_disconnect_(display); }
    void roundtrip(wl_display* display) const { display_roundtrip_(display); }

    wl_registry* get_registry(wl_display* display) const;
    // Binds the global `name` as `interface` at `version`.
    void* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
               std::uint32_t version) const;
    wl_keyboard* get_keyboard(wl_seat* seat) const;
    const wl_interface& seat_interface() const { return *seat_interface_; }

    template <typename object, typename listener>
    void add_listener(object* proxy, const listener& callbacks, void* data) const {
        proxy_add_listener_(reinterpret_cast<wl_proxy*>(proxy),
                            reinterpret_cast<void (**)(void)>(const_cast<listener*>(&callbacks)),
                            data);
    }
    template <typename object>
    void destroy(object* proxy) const {
        proxy_destroy_(reinterpret_cast<wl_proxy*>(proxy));
    }

private:
    bool load(void* library);

    decltype(&wl_display_connect) display_connect_ = nullptr;
    decltype(&wl_display_disconnect) display_disconnect_ = nullptr;
    decltype(&wl_display_roundtrip) display_roundtrip_ = nullptr;
    decltype(&wl_proxy_marshal_flags) proxy_marshal_flags_ = nullptr;
    decltype(&wl_proxy_add_listener) proxy_add_listener_ = nullptr;
    decltype(&wl_proxy_destroy) proxy_destroy_ = nullptr;
    decltype(&wl_proxy_get_version) proxy_get_version_ = nullptr;
    const wl_interface* registry_interface_ = nullptr;
    const wl_interface* seat_interface_ = nullptr;
    const wl_interface* keyboard_interface_ = nullptr;
};

}  // namespace tallisk
