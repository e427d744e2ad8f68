#!/usr/bin/python3
"""Runs a command on a virtual display and a session bus of its own, so that end-to-end tests
running side by side never see each other's windows, keyboard or D-Bus signals.

    isolated_session.py COMMAND [ARGUMENT...]

The X server chooses a free display number itself (-displayfd), so two runs never race for one;
it ends with the command, whose exit status this script returns.
"""

import os
import subprocess
import sys

SCREEN = "1600x1000x24"


def start_display():
    """Starts Xvfb on a free display; the process and its display name (":N")."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    server, display = start_display()
    try:
        environment = dict(os.environ, DISPLAY=display)
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return subprocess.run(["dbus-run-session", "--"] + sys.argv[1:], env=environment).returncode
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
