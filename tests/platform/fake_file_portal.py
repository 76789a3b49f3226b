#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the desktop portal's file chooser on a private session bus: SaveFile writes
# what it was asked (as JSON) to RECORD and answers through the request object as a desktop
# would, with the file named by ANSWER ("cancel" for the cancel button).
# Usage: fake_file_portal.py BUS_ADDRESS RECORD ANSWER
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

address, record, answer = sys.argv[1:4]
DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(address)


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}",
                         out_signature="o", sender_keyword="sender")
    def SaveFile(self, parent, title, options, sender):
        token = str(options.get("handle_token", "t"))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (
            sender[1:].replace(".", "_"), token)
        folder = bytes(options.get("current_folder", b"")).rstrip(b"\0").decode()
        filters = [[str(name), [[int(k), str(p)] for k, p in rules]]
                   for name, rules in options.get("filters", [])]
        with open(record, "w") as out:
            json.dump({"title": str(title), "accept_label": str(options.get("accept_label", "")),
                       "current_name": str(options.get("current_name", "")),
                       "current_folder": folder, "filters": filters}, out)
        request = Request(bus, path)

        def respond():
            if answer == "cancel":
                request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
            else:
                request.Response(dbus.UInt32(0), dbus.Dictionary(
                    {"uris": dbus.Array(["file://" + answer], signature="s")}, signature="sv"))
            return False

        GLib.timeout_add(50, respond)
        return dbus.ObjectPath(path)


name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
portal = Portal(bus, "/org/freedesktop/portal/desktop")
print("ready", flush=True)
GLib.MainLoop().run()
