#!/usr/bin/python3
"""A host application's side of the plug-in round trip, as a host's plug-in plays it.

The host starts Quorvel as its external editor, `quorvel -TLPluginMode FILE`, and learns how the
editing ended from Quorvel's D-Bus notifications (posted_notifications.py) and its exit status.

Use it under `xvfb-run -a dbus-run-session --` so that the program, its signals and its window
are the run's own. By hand:

    xvfb-run -a dbus-run-session -- tests/e2e/host_simulator.py build/src/quorvel photo.jpg ctrl+s
"""

import argparse
import sys
import tempfile

import quorvel_desktop as desktop
from posted_notifications import PostedNotifications


class HostSimulator:
    """Starts Quorvel on a file as a host does and records what it tells the host."""

    def __init__(self, executable, file, home, deadline, photoshop=False):
        self.deadline = deadline
        self._notifications = PostedNotifications()
        arguments = ["-TLPluginMode"] + (["-TLPhotoshopPluginOwner"] if photoshop else []) + [str(file)]
        self.program = desktop.Program.start(executable, arguments,
                                             desktop.fresh_home(home, desktop.QUIET_FIRST_LAUNCH), deadline)

    def wait_until_editing(self):
        self.program.wait_until_editing()

    def received(self):
        return self._notifications.received()

    def finish(self):
        """Waits for the program to end: its exit status and every notification it posted."""
        status = self.program.exit_status()
        return status, self.received()

    def stop(self):
        self.program.stop()
        self._notifications.stop()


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
