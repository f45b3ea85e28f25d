// Presses physical keys through XTest, whatever the active keyboard layout types on them, and
// sets the keyboard's layout group and NumLock, for tests that switch layouts while a program
// runs.
//
//   physical_keys [--delay MS] STEP...
//   physical_keys --state
//
// A STEP is one of:
//   KEY              press and release one key
//   MOD+...+KEY      a chord: the modifiers (alt, ctrl, shift, altgr) are pressed in order and
//                    held while KEY is pressed and released, then released in reverse order
//   group=N          locks layout group N (0 is the first layout setxkbmap was given) and waits
//                    until the server reports it
//   numlock=on|off   locks or unlocks the modifier that the NumLock key sets, and waits
// KEY names a physical key by its keycap on a US QWERTY keyboard (a to z, 0 to 9, minus,
// comma, ..., Escape, Tab, Return, space, KP_0 to KP_9, KP_Enter, ...): "u" is the key right
// of Y on that keyboard, which types г under a Russian layout, and "q" is the key that types a
// under a French one. Keycodes come from the fixed table below (the evdev keycodes of
// xkeyboard-config, which Xvfb and Xorg use), never from the symbols of the active layout, and
// each is checked against the name the server itself gives that key, so that a server with
// other keycodes fails at once rather than pressing wrong keys.
//
// Steps are --delay milliseconds apart (30 by default); each is flushed and synced to the
// server before the pause. --state prints the locked group, the number of groups and NumLock,
// as "group=N groups=N numlock=on|off". Exit status 0, or 2 for a usage or server error.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct physical_key {
    const char* cap;       // the keycap on a US QWERTY keyboard
    const char* xkb_name;  // the key's name in XKB, the same in every layout
    int keycode;           // the evdev keycode: the kernel's key code plus 8
};

// The main block, the keypad and the modifiers, as xkeyboard-config's evdev keycodes name them.
constexpr physical_key keys[] = {
    {"Escape", "ESC", 9},
    {"1", "AE01", 10}, {"2", "AE02", 11}, {"3", "AE03", 12}, {"4", "AE04", 13},
    {"5", "AE05", 14}, {"6", "AE06", 15}, {"7", "AE07", 16}, {"8", "AE08", 17},
    {"9", "AE09", 18}, {"0", "AE10", 19}, {"minus", "AE11", 20}, {"equal", "AE12", 21},
    {"BackSpace", "BKSP", 22}, {"Tab", "TAB", 23},
    {"q", "AD01", 24}, {"w", "AD02", 25}, {"e", "AD03", 26}, {"r", "AD04", 27},
    {"t", "AD05", 28}, {"y", "AD06", 29}, {"u", "AD07", 30}, {"i", "AD08", 31},
    {"o", "AD09", 32}, {"p", "AD10", 33}, {"bracketleft", "AD11", 34},
    {"bracketright", "AD12", 35}, {"Return", "RTRN", 36},
    {"a", "AC01", 38}, {"s", "AC02", 39}, {"d", "AC03", 40}, {"f", "AC04", 41},
    {"g", "AC05", 42}, {"h", "AC06", 43}, {"j", "AC07", 44}, {"k", "AC08", 45},
    {"l", "AC09", 46}, {"semicolon", "AC10", 47}, {"apostrophe", "AC11", 48},
    {"grave", "TLDE", 49}, {"backslash", "BKSL", 51},
    {"z", "AB01", 52}, {"x", "AB02", 53}, {"c", "AB03", 54}, {"v", "AB04", 55},
    {"b", "AB05", 56}, {"n", "AB06", 57}, {"m", "AB07", 58}, {"comma", "AB08", 59},
    {"period", "AB09", 60}, {"slash", "AB10", 61}, {"space", "SPCE", 65},
    {"Num_Lock", "NMLK", 77},
    {"KP_7", "KP7", 79}, {"KP_8", "KP8", 80}, {"KP_9", "KP9", 81}, {"KP_Subtract", "KPSU", 82},
    {"KP_4", "KP4", 83}, {"KP_5", "KP5", 84}, {"KP_6", "KP6", 85}, {"KP_Add", "KPAD", 86},
    {"KP_1", "KP1", 87}, {"KP_2", "KP2", 88}, {"KP_3", "KP3", 89}, {"KP_0", "KP0", 90},
    {"KP_Decimal", "KPDL", 91}, {"KP_Enter", "KPEN", 104}, {"KP_Divide", "KPDV", 106},
    {"KP_Multiply", "KPMU", 63},
    {"Home", "HOME", 110}, {"Up", "UP", 111}, {"Left", "LEFT", 113}, {"Right", "RGHT", 114},
    {"End", "END", 115}, {"Down", "DOWN", 116}, {"Delete", "DELE", 119},
};

struct modifier_key {
    const char* name;
    const char* xkb_name;
    int keycode;
};

constexpr modifier_key modifiers[] = {
    {"alt", "LALT", 64},
    {"ctrl", "LCTL", 37},
    {"shift", "LFSH", 50},
    {"altgr", "RALT", 108},
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "physical_keys: %s\n", message.c_str());
    std::exit(2);
}

// The server's XKB name of each keycode, read once.
class server_key_names {
public:
    explicit server_key_names(Display* display) {
        description_ = XkbGetMap(display, 0, XkbUseCoreKbd);
        if (description_ == nullptr || XkbGetNames(display, XkbKeyNamesMask, description_) != Success ||
            description_->names == nullptr || description_->names->keys == nullptr) {
            fail("the X server gave no key names");
        }
    }
    ~server_key_names() { XkbFreeKeyboard(description_, 0, True); }
    server_key_names(const server_key_names&) = delete;
    server_key_names& operator=(const server_key_names&) = delete;

    std::string name_of(int keycode) const {
        if (keycode < description_->min_key_code || keycode > description_->max_key_code) return "";
        const char* name = description_->names->keys[keycode].name;
        return std::string(name, strnlen(name, XkbKeyNameLength));
    }

    // The keycode, after checking that the server calls that key by the expected name.
    int checked(int keycode, const char* xkb_name, std::string_view cap) const {
        const std::string actual = name_of(keycode);
        if (actual != xkb_name) {
            fail("keycode " + std::to_string(keycode) + " (" + std::string(cap) + ") is <" + actual +
                 "> on this server, not <" + xkb_name + ">: not evdev keycodes");
        }
        return keycode;
    }

private:
    XkbDescPtr description_ = nullptr;
};

int key_code(const server_key_names& names, std::string_view cap) {
    for (const auto& key : keys) {
        if (cap == key.cap) return names.checked(key.keycode, key.xkb_name, cap);
    }
    fail("no physical key named '" + std::string(cap) + "'");
}

int modifier_code(const server_key_names& names, std::string_view name) {
    for (const auto& modifier : modifiers) {
        if (name == modifier.name) return names.checked(modifier.keycode, modifier.xkb_name, name);
    }
    fail("no modifier named '" + std::string(name) + "' (alt, ctrl, shift, altgr)");
}

XkbStateRec keyboard_state(Display* display) {
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) fail("no keyboard state");
    return state;
}

unsigned num_lock_mask(Display* display) {
    const unsigned mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    if (mask == 0) fail("no modifier carries NumLock in this layout");
    return mask;
}

int group_count(Display* display) {
    XkbDescPtr description = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (description == nullptr || XkbGetControls(display, XkbGroupsWrapMask, description) != Success) {
        fail("no keyboard controls");
    }
    const int count = description->ctrls->num_groups;
    XkbFreeKeyboard(description, 0, True);
    return count;
}

// Polls the server's keyboard state until `holds` is true of it, for up to five seconds.
template <typename Predicate>
void wait_for_state(Display* display, const char* what, Predicate holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!holds(keyboard_state(display))) {
        if (std::chrono::steady_clock::now() > deadline) fail(std::string("the server never showed ") + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void send_key(Display* display, int keycode, bool down) {
    XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), down ? True : False, CurrentTime);
}

// One step of the command line; see the comment at the top.
void run_step(Display* display, const server_key_names& names, std::string_view step) {
    if (step.starts_with("group=")) {
        const int group = std::atoi(std::string(step.substr(6)).c_str());
        if (group < 0 || group >= group_count(display)) {
            fail("no group " + std::to_string(group) + " in this layout");
        }
        XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
        XSync(display, False);
        wait_for_state(display, "the group locked",
                       [group](const XkbStateRec& state) { return state.locked_group == group; });
        return;
    }
    if (step == "numlock=on" || step == "numlock=off") {
        const unsigned mask = num_lock_mask(display);
        const bool on = step == "numlock=on";
        XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(display, False);
        wait_for_state(display, "NumLock set", [mask, on](const XkbStateRec& state) {
            return ((state.locked_mods & mask) != 0) == on;
        });
        return;
    }
    // A chord: every part but the last is a modifier held down.
    std::vector<int> held;
    std::string_view rest = step;
    for (auto plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
         plus = rest.find('+')) {
        held.push_back(modifier_code(names, rest.substr(0, plus)));
        rest = rest.substr(plus + 1);
    }
    const int key = key_code(names, rest);
    for (int modifier : held) send_key(display, modifier, true);
    send_key(display, key, true);
    send_key(display, key, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) send_key(display, *it, false);
    XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
    int delay_ms = 30;
    int first = 1;
    bool state_only = false;
    if (argc > 1 && std::strcmp(argv[1], "--state") == 0) {
        state_only = true;
    } else if (argc > 2 && std::strcmp(argv[1], "--delay") == 0) {
        delay_ms = std::atoi(argv[2]);
        first = 3;
    }
    if (!state_only && first >= argc) {
        std::fprintf(stderr, "usage: physical_keys [--delay MS] STEP... | physical_keys --state\n");
        return 2;
    }

    int event_base, error_base, major = XkbMajorVersion, minor = XkbMinorVersion, xkb_error;
    Display* display = XkbOpenDisplay(nullptr, &event_base, &error_base, &major, &minor, &xkb_error);
    if (display == nullptr) fail("cannot open the display with XKB");
    int test_event, test_error, test_major, test_minor;
    if (!XTestQueryExtension(display, &test_event, &test_error, &test_major, &test_minor)) {
        fail("the X server has no XTest");
    }

    if (state_only) {
        const XkbStateRec state = keyboard_state(display);
        const bool num_lock = (state.locked_mods & num_lock_mask(display)) != 0;
        std::printf("group=%d groups=%d numlock=%s\n", state.locked_group, group_count(display),
                    num_lock ? "on" : "off");
        XCloseDisplay(display);
        return 0;
    }

    const server_key_names names(display);
    for (int i = first; i < argc; ++i) {
        if (i > first) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        run_step(display, names, argv[i]);
    }
    XCloseDisplay(display);
    return 0;
}
