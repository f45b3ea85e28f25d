/*
 * Finds a key's Latin letter by looking its scan code up in the keymap instead of in the active
 * layout. The platform name decides whether the keymap comes from compositor_keymap or from
 * x11_keymap, and the key's layout groups are then searched in order. A failure on the way gives
 * an empty result.
 */
#include "platform/physical_key_letter.h"

#include "compositor_keymap.h"

#include <memory>
#include <string_view>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>
#include <QGuiApplication>

namespace tallisk {
namespace {

struct context_unref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

// The X server's current keymap, through the program's own connection.
keymap_pointer x11_keymap(xkb_context* context) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return {};
    xcb_connection_t* connection = x11->connection();
    // Set up once, by the first call that has a connection, and the outcome is kept; xkbcommon can
    // query the keyboard only after this succeeds.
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

}  // namespace

std::optional<Qt::Key> latin_letter_of_physical_key(quint32 native_scan_code) {
    if (qGuiApp == nullptr || native_scan_code == 0) return {};
    // Read afresh: layouts change while running, and this is asked only for rare chords.
    const std::unique_ptr<xkb_context, context_unref> context(
        xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context) return {};
    const keymap_pointer keymap = QGuiApplication::platformName() == QLatin1String("wayland")
                                      ? compositor_keymap(context.get())
                                      : x11_keymap(context.get());
    if (!keymap) return {};

    const xkb_keycode_t key = native_scan_code;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t* symbols = nullptr;
        // Level 0 is the key without Shift. A group with no symbol there, or with several, is
        // passed over.
        if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, 0, &symbols) != 1) continue;
        const xkb_keysym_t symbol = xkb_keysym_to_lower(symbols[0]);
        if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) {
            // With Hebrew as group 0 and US as group 1, the W key fails the range test first, then
            // gives w: offset 22 from a, hence Key_A + 22 = Key_W.
            return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(symbol - XKB_KEY_a));
        }
    }
    return {};
}

}  // namespace tallisk
