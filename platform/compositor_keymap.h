#pragma once

#include <memory>

#include <xkbcommon/xkbcommon.h>

namespace tallisk {

struct keymap_unref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using keymap_pointer = std::unique_ptr<xkb_keymap, keymap_unref>;

// The compositor's current keymap, over a Wayland connection of our own (Qt keeps its copy
// private); a few milliseconds. Empty where no compositor answers.
keymap_pointer compositor_keymap(xkb_context* context);

}  // namespace tallisk
