#!/usr/bin/python3
"""A host application's side of the plug-in round trip, as a host's plug-in plays it.

The host starts Quorvel as its external editor, `quorvel -TLPluginMode FILE`, and learns how the
editing ended from the D-Bus signal Posted(name, object) of the interface
org.quorvel.DistributedNotifications on the session bus:

    "app_termination_ok"      FILE was written back, in its own type; exit status 0
    "app_termination_cancel"  the editing ended without writing FILE; exit status 1

Use it under `xvfb-run -a dbus-run-session --` so that the program, its signals and its window
are the run's own. By hand:

    xvfb-run -a dbus-run-session -- tests/e2e/host_simulator.py build/src/quorvel photo.jpg ctrl+s
"""

import argparse
import sys
import tempfile

from gi.repository import Gio, GLib

import quorvel_desktop as desktop

INTERFACE = "org.quorvel.DistributedNotifications"
PATH = "/org/quorvel/DistributedNotifications"
SIGNAL = "Posted"
OK = "app_termination_ok"
CANCEL = "app_termination_cancel"


class HostSimulator:
    """Starts Quorvel on a file as a host does and records what it tells the host."""

    def __init__(self, executable, file, home, deadline, photoshop=False):
        self.deadline = deadline
        self.notifications = []
        self._bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self._subscription = self._bus.signal_subscribe(
            None, INTERFACE, SIGNAL, PATH, None, Gio.DBusSignalFlags.NONE, self._posted)
        arguments = ["-TLPluginMode"] + (["-TLPhotoshopPluginOwner"] if photoshop else []) + [str(file)]
        self.program = desktop.Program(executable, arguments, desktop.fresh_home(home, desktop.QUIET_FIRST_LAUNCH),
                                       deadline)

    def _posted(self, _connection, _sender, _path, _interface, _signal, parameters):
        self.notifications.append(parameters.unpack()[0])

    def wait_until_editing(self):
        """Waits until the photo is on the canvas and the window takes commands, then gives the
        window the keyboard."""
        self.program.wait_for_node("Photo")
        self.program.wait_until_idle()
        self.program.focus()

    def received(self):
        """The notifications so far, once everything the bus already holds has arrived."""
        # A call to the bus is answered after every message it routed to us before it.
        self._bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                            None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
        desktop.pump_events()
        return list(self.notifications)

    def finish(self):
        """Waits for the program to end: its exit status and every notification it posted."""
        status = self.program.exit_status()
        return status, self.received()

    def stop(self):
        self.program.stop()
        self._bus.signal_unsubscribe(self._subscription)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="the quorvel executable")
    parser.add_argument("file", help="the host's file")
    parser.add_argument("keys", nargs="*", help="key chords to press once the photo is shown (ctrl+s, ctrl+q)")
    parser.add_argument("--seconds", type=float, default=120, help="deadline for the whole run")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory() as home:
        host = HostSimulator(arguments.program, arguments.file, home, desktop.Deadline(arguments.seconds))
        try:
            host.wait_until_editing()
            if arguments.keys:
                desktop.press_keys(*arguments.keys)
            status, notifications = host.finish()
        finally:
            host.stop()
    print("exit status %d, notifications: %s" % (status, ", ".join(notifications) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
