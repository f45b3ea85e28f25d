"""A desktop portal's Settings interface on the session bus, for the colour scheme test.

    fake_portal.py ANSWER_FILE

Read(org.freedesktop.appearance, color-scheme) answers what ANSWER_FILE says at the time of the
call: "nested N" (the number wrapped in a second variant, as portals before version 2 of the
interface answer), "plain N" (one variant), or "error NAME" (a D-Bus error of that name). Any
other setting is not found. The test drives the portal through a control interface at the same
path: Change(ssu) emits SettingChanged with the value in one variant, as portals do; Reads()
counts the Read calls answered; Quit() ends the portal. Runs with Debian's Python, which has
the dbus and gi packages.
"""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SETTINGS = "org.freedesktop.portal.Settings"
CONTROL = "org.tallisk.test.FakePortal"


class NotFound(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.portal.Error.NotFound"


class Portal(dbus.service.Object):
    def __init__(self, bus, answer_file, loop):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.answer_file = answer_file
        self.loop = loop
        self.reads = 0

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        self.reads += 1
        if (namespace, key) != ("org.freedesktop.appearance", "color-scheme"):
            raise NotFound(f"{namespace} {key}")
        with open(self.answer_file, encoding="utf-8") as answer:
            kind, value = answer.read().split()
        if kind == "error":
            raise dbus.DBusException("the test's error", name=value)
        # variant_level counts the variants around the value: 2 is a variant in a variant.
        return dbus.UInt32(int(value), variant_level=2 if kind == "nested" else 1)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    @dbus.service.method(CONTROL, in_signature="ssu")
    def Change(self, namespace, key, value):
        self.SettingChanged(namespace, key, dbus.UInt32(value, variant_level=1))

    @dbus.service.method(CONTROL, out_signature="u")
    def Reads(self):
        return self.reads

    @dbus.service.method(CONTROL)
    def Quit(self):
        GLib.idle_add(self.loop.quit)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    portal = Portal(bus, sys.argv[1], loop)
    # The name last: the bus hands the portal its callers once the object answers.
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
    loop.run()
    del name, portal


if __name__ == "__main__":
    main()
