#pragma once

#include <memory>

#include <xkbcommon/xkbcommon.h>

namespace tallisk {

struct keymap_unref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using keymap_pointer = std::unique_ptr<xkb_keymap, keymap_unref>;

// The Wayland compositor's current keymap (WAYLAND_DISPLAY), which it hands to every keyboard a
// client asks for. Qt keeps its own copy out of reach, so a connection of its own asks again;
// a few milliseconds, for the rare key that needs it. Empty where no compositor answers.
keymap_pointer compositor_keymap(xkb_context* context);

}  // namespace tallisk
