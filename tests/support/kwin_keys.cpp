// Types key chords through KWin's own input path: the org_kde_kwin_fake_input Wayland
// protocol, whose keys KWin hands to the focused window as if a keyboard had typed them,
// whether that window is a Wayland client or an X11 one on XWayland.
// Usage: kwin_keys CHORD...   e.g. kwin_keys 1 2 alt+e 3 alt+a ctrl+c
// A chord is modifiers and one key joined by "+": alt, ctrl, shift with a letter, a digit,
// escape, tab or return. KWin offers the protocol only to a program whose desktop entry lists
// org_kde_kwin_fake_input in X-KDE-Wayland-Interfaces.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fake-input-client-protocol.h"

namespace {

constexpr uint32_t keyboard_key_version = 4;  // the protocol's first version with keys
constexpr uint32_t released = 0;
constexpr uint32_t pressed = 1;
// Between chords, as a fast typist: the program has its turn at each one.
constexpr auto chord_pause = std::chrono::milliseconds(30);

struct globals {
    org_kde_kwin_fake_input* fake_input = nullptr;
    uint32_t version = 0;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
    auto* found = static_cast<globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0) return;
    found->version = std::min(version, keyboard_key_version);
    found->fake_input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, found->version));
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener{on_global, on_global_remove};

// The Linux key code of a key name, as a US keyboard places it: each row of letters has
// consecutive codes.
std::optional<uint32_t> key_code(const std::string& name) {
    static const std::map<std::string, uint32_t> named{
        {"alt", KEY_LEFTALT}, {"ctrl", KEY_LEFTCTRL}, {"shift", KEY_LEFTSHIFT},
        {"escape", KEY_ESC},  {"tab", KEY_TAB},       {"return", KEY_ENTER},
        {"0", KEY_0},
    };
    if (const auto found = named.find(name); found != named.end()) return found->second;
    if (name.size() != 1) return std::nullopt;
    const char key = name[0];
    if (key >= '1' && key <= '9') return KEY_1 + (key - '1');
    const std::pair<const char*, uint32_t> rows[] = {
        {"qwertyuiop", KEY_Q}, {"asdfghjkl", KEY_A}, {"zxcvbnm", KEY_Z}};
    for (const auto& [letters, first] : rows) {
        if (const char* at = std::strchr(letters, key); at != nullptr) {
            return first + static_cast<uint32_t>(at - letters);
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Every chord is read before the first key goes out: a typo types nothing.
    std::vector<std::vector<uint32_t>> chords;
    for (int i = 1; i < argc; ++i) {
        std::vector<uint32_t> codes;
        std::istringstream parts(argv[i]);
        std::string part;
        while (std::getline(parts, part, '+')) {
            const auto code = key_code(part);
            if (!code) {
                std::fprintf(stderr, "kwin_keys: unknown key \"%s\" in \"%s\"\n", part.c_str(),
                             argv[i]);
                return 2;
            }
            codes.push_back(*code);
        }
        if (codes.empty()) {
            std::fprintf(stderr, "kwin_keys: empty chord\n");
            return 2;
        }
        chords.push_back(codes);
    }

    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kwin_keys: no Wayland display to connect to\n");
        return 1;
    }
    globals found;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &found);
    wl_display_roundtrip(display);
    if (found.fake_input == nullptr || found.version < keyboard_key_version) {
        std::fprintf(stderr,
                     "kwin_keys: the compositor offers no org_kde_kwin_fake_input with keys "
                     "(version %u); KWin offers it to programs whose desktop entry lists it in "
                     "X-KDE-Wayland-Interfaces\n",
                     found.version);
        wl_display_disconnect(display);
        return 1;
    }
    // KWin grants every device that asks; the keys of one that did not ask are dropped.
    org_kde_kwin_fake_input_authenticate(found.fake_input, "Tallisk tests",
                                         "types keys for an end-to-end test");

    for (const auto& codes : chords) {
        for (const uint32_t code : codes) {
            org_kde_kwin_fake_input_keyboard_key(found.fake_input, code, pressed);
        }
        for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
            org_kde_kwin_fake_input_keyboard_key(found.fake_input, *code, released);
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwin_keys: the compositor closed the connection\n");
            return 1;
        }
        std::this_thread::sleep_for(chord_pause);
    }
    wl_display_disconnect(display);
    return 0;
}
