"""What gnome_shell_test.sh asks of a running GNOME Shell over the session bus, one command a
run, each printing what it found:
  window TITLE           waits for a window of that title and for it to have the keyboard
                         focus; prints how the shell knows it (key=value lines: app-id,
                         wm-class, has-focus)
  keys KEY...            presses keys through mutter's remote desktop input, as a keyboard
                         attached to the session (physical keys of a US keyboard, named as
                         in xdotool: 1, a, Tab, End, alt+e, ctrl+c)
  shot FILE              the whole screen, as the shell's screenshot service takes it, without
                         the pointer
  colour-scheme          org.freedesktop.appearance color-scheme as the desktop portal gives it
The shell must run with --unsafe-mode for the window list and the screenshots.
"""

import sys
import time

from gi.repository import Gio, GLib

DEADLINE_SECONDS = 20
bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(name, path, interface, method, parameters=None, reply="()"):
    return bus.call_sync(name, path, interface, method, parameters, GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, 10_000, None).unpack()


def windows():
    (found,) = call("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect",
                    "org.gnome.Shell.Introspect", "GetWindows", reply="(a{ta{sv}})")
    return found.values()


def window(title):
    """Waits for the window and for the keyboard focus, which the shell gives a new window
    just after it shows it."""
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        matching = [w for w in windows() if w.get("title") == title]
        if (matching and matching[0].get("has-focus")) or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if not matching:
        print(f"no window titled {title}; the shell has: "
              f"{[w.get('title') for w in windows()]}", file=sys.stderr)
        return 1
    found = matching[0]
    for key in ("app-id", "wm-class", "has-focus"):
        value = found.get(key, "")
        print(f"{key}={str(value).lower() if isinstance(value, bool) else value}")
    return 0


# Linux input keycodes of the keys the test presses, as on a US keyboard.
KEYCODES = {"Escape": 1, "Tab": 15, "Return": 28, "ctrl": 29, "shift": 42, "alt": 56,
            "End": 107}
KEYCODES.update({digit: 2 + i for i, digit in enumerate("1234567890")})
KEYCODES.update({letter: 16 + i for i, letter in enumerate("qwertyuiop")})
KEYCODES.update({letter: 30 + i for i, letter in enumerate("asdfghjkl")})
KEYCODES.update({letter: 44 + i for i, letter in enumerate("zxcvbnm")})


def keys(names):
    remote = "org.gnome.Mutter.RemoteDesktop"
    (path,) = call(remote, "/org/gnome/Mutter/RemoteDesktop", remote, "CreateSession",
                   reply="(o)")
    session = remote + ".Session"
    call(remote, path, session, "Start")
    try:
        # The first key of a new remote keyboard reaches no X client (XWayland takes it while
        # it changes to the device's keymap: xev misses it too), so the session starts with
        # a Shift alone, which types nothing.
        for name in ["shift"] + names:
            chord = [KEYCODES[part] for part in name.split("+")]
            for code in chord:
                call(remote, path, session, "NotifyKeyboardKeycode",
                     GLib.Variant("(ub)", (code, True)))
            for code in reversed(chord):
                call(remote, path, session, "NotifyKeyboardKeycode",
                     GLib.Variant("(ub)", (code, False)))
            time.sleep(0.03)  # between keys, as xdotool's --delay 30 in the other tests
    finally:
        call(remote, path, session, "Stop")
    return 0


def shot(file):
    shell = "org.gnome.Shell.Screenshot"
    success, _ = call(shell, "/org/gnome/Shell/Screenshot", shell, "Screenshot",
                      GLib.Variant("(bbs)", (False, False, file)), reply="(bs)")
    if not success:
        print(f"the shell took no screenshot into {file}", file=sys.stderr)
        return 1
    return 0


def colour_scheme():
    portal = "org.freedesktop.portal.Desktop"
    (value,) = call(portal, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                    "Read", GLib.Variant("(ss)", ("org.freedesktop.appearance", "color-scheme")),
                    reply="(v)")
    # Read wraps the value in one more variant than ReadOne does; unpack() takes both off.
    print(value)
    return 0


def main(argv):
    command, arguments = argv[1], argv[2:]
    if command == "window":
        return window(arguments[0])
    if command == "keys":
        return keys(arguments)
    if command == "shot":
        return shot(arguments[0])
    if command == "colour-scheme":
        return colour_scheme()
    raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
