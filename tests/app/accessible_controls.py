#!/usr/bin/python3
"""Prints what the accessibility tree tells of some controls of a running application.

usage: accessible_controls.py APPLICATION SECONDS NAME...

Waits (up to SECONDS) until APPLICATION has registered on the accessibility bus and shows a
control of each NAME, then prints one line per control: its name, its role, "enabled" or
"disabled" and "checked" or "unchecked", separated by tabs. Exits 1 when the deadline passes
first.
"""
import sys
import time

import pyatspi


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            return application
    return None


def find_controls(application, names):
    found = {}

    def wanted(accessible):
        return accessible is not None and accessible.name in names

    for accessible in pyatspi.findAllDescendants(application, wanted):
        found.setdefault(accessible.name, accessible)
    return found


def describe(accessible):
    states = accessible.getState()
    enabled = states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)
    checked = states.contains(pyatspi.STATE_CHECKED)
    return "\t".join([accessible.name, accessible.getRoleName(),
                      "enabled" if enabled else "disabled",
                      "checked" if checked else "unchecked"])


def main():
    application_name, seconds, names = sys.argv[1], float(sys.argv[2]), set(sys.argv[3:])
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        application = find_application(application_name)
        controls = find_controls(application, names) if application is not None else {}
        if len(controls) == len(names):
            for name in sorted(controls):
                print(describe(controls[name]))
            return 0
        time.sleep(0.2)
    print("not found before the deadline: " + ", ".join(sorted(names)), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
