"""What Quorvel tells a host application over D-Bus about how an editing in plug-in mode ended:
the signal Posted(name, object) of the interface org.quorvel.DistributedNotifications on the
session bus.

    "app_termination_ok"      the host's file was written back, in its own type; exit status 0
    "app_termination_cancel"  the editing ended without writing the file; exit status 1
"""

from gi.repository import Gio, GLib

import quorvel_desktop as desktop

INTERFACE = "org.quorvel.DistributedNotifications"
PATH = "/org/quorvel/DistributedNotifications"
SIGNAL = "Posted"
OK = "app_termination_ok"
CANCEL = "app_termination_cancel"


class PostedNotifications:
    """Listens on the session bus, from its making until stop(), and keeps each name posted."""

    def __init__(self):
        self._names = []
        self._bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self._subscription = self._bus.signal_subscribe(
            None, INTERFACE, SIGNAL, PATH, None, Gio.DBusSignalFlags.NONE, self._posted)

    def _posted(self, _connection, _sender, _path, _interface, _signal, parameters):
        self._names.append(parameters.unpack()[0])

    def received(self):
        """The names so far, once everything the bus already holds has arrived."""
        # A call to the bus is answered after every message it routed to us before it.
        self._bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                            None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
        desktop.pump_events()
        return list(self._names)

    def stop(self):
        self._bus.signal_unsubscribe(self._subscription)
