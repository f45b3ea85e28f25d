#pragma once

namespace tallisk {

// Whether the Wayland compositor of this session (WAYLAND_DISPLAY) offers the named global
// interface; false where none answers. Asks over a connection of its own, closed at once.
bool compositor_offers(const char* interface);

}  // namespace tallisk
