"""Driving the real Quorvel program as a user does, for end-to-end tests.

The program runs on the display and the session bus the caller's process has (run the test under
`xvfb-run -a dbus-run-session --`, so that nothing else shares them), in a fresh home of its own.
Controls are found through the accessibility tree (pyatspi) by name and role, and driven with
real X pointer and key events (xdotool) at their screen extents. Every wait is for a condition,
under one deadline for the whole run.
"""

import os
import pathlib
import signal
import subprocess
import time

import pyatspi
from gi.repository import GLib

# How often a wait looks at its condition again, in seconds.
POLL_SECONDS = 0.05


class Deadline:
    """One deadline for a whole run: every wait takes from it."""

    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def wait_for(self, condition, what):
        """Returns the first true value of condition(); raises TimeoutError when time runs out."""
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > self.end:
                raise TimeoutError("gave up waiting for " + what)
            pump_events()
            time.sleep(POLL_SECONDS)


def pump_events():
    """Lets this process's GLib main context deliver what arrived (D-Bus signals)."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def fresh_home(folder, settings=None):
    """Environment variables for a program run in a new home under folder, with its settings
    file (Quorvel.conf in the configuration folder) holding settings."""
    home = pathlib.Path(folder)
    config = home / "config"
    runtime = home / "runtime"
    for made in (config, home / "data", home / "cache", runtime):
        made.mkdir(parents=True, exist_ok=True)
    runtime.chmod(0o700)
    lines = ["[General]"] + ["%s=%s" % item for item in (settings or {}).items()]
    (config / "Quorvel.conf").write_text("\n".join(lines) + "\n")
    environment = dict(os.environ)
    environment.update({
        "HOME": str(home),
        "XDG_CONFIG_HOME": str(config),
        "XDG_DATA_HOME": str(home / "data"),
        "XDG_CACHE_HOME": str(home / "cache"),
        "XDG_RUNTIME_DIR": str(runtime),
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    })
    return environment


# The one-time windows a first launch would show (the welcome window, the hint about erasing
# modes at the first erase), turned off.
QUIET_FIRST_LAUNCH = {"showWelcomeScreenOnStartup": "false", "ShowHelpAboutErasingModesOneTime": "true"}


# The canvas's name for screen readers.
CANVAS = "Photo"

# Names of what covers the window while it is busy: the in-window dialog (the erase progress)
# and the progress sheet (opening, saving).
BUSY_NAMES = ("Dialog", "Please wait...")


class Program:
    """A running Quorvel process and its place in the accessibility tree."""

    def __init__(self, process, deadline):
        self.deadline = deadline
        self.process = process
        self._application = None

    @classmethod
    def start(cls, executable, arguments, environment, deadline):
        """Starts the program itself."""
        return cls(subprocess.Popen([executable] + list(arguments), env=environment), deadline)

    @classmethod
    def started_by(cls, ancestor, executable, deadline):
        """The program once another program (a host, or a shell the host runs) has started it,
        below the process ancestor."""
        found = deadline.wait_for(lambda: descendant_running(ancestor, executable), "the program to start")
        return cls(ForeignProcess(found), deadline)

    def application(self):
        """The program's node in the accessibility tree, once it has registered."""
        def registered():
            for node in pyatspi.Registry.getDesktop(0):
                if node is not None and node.get_process_id() == self.process.pid:
                    return node
            return None
        if self._application is None:
            self._application = self.deadline.wait_for(registered, "the program in the accessibility tree")
        return self._application

    def find(self, name, role=None):
        """The first showing node with that accessible name (and role name); None when none."""
        def matches(node):
            return (node is not None and node.name == name
                    and (role is None or node.getRoleName() == role)
                    and node.getState().contains(pyatspi.STATE_SHOWING))
        return pyatspi.findDescendant(self.application(), matches, breadth_first=True)

    def wait_for_node(self, name, role=None):
        return self.deadline.wait_for(lambda: self.find(name, role), "'%s' on the screen" % name)

    def wait_until_gone(self, name, role=None):
        self.deadline.wait_for(lambda: self.find(name, role) is None, "'%s' to go" % name)

    def wait_until_idle(self):
        """Waits until no in-window dialog and no progress sheet covers the window: it takes
        commands again."""
        for busy in BUSY_NAMES:
            self.wait_until_gone(busy)

    def wait_until_editing(self):
        """Waits until the photo is on the canvas and the window takes commands, then gives the
        window the keyboard."""
        self.wait_for_node(CANVAS)
        self.wait_until_idle()
        self.focus()

    def window_id(self):
        """The X window of the program's main window."""
        def search():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   capture_output=True, text=True)
            ids = found.stdout.split()
            return ids[0] if ids else None
        return self.deadline.wait_for(search, "the program's window")

    def focus(self):
        """Gives the main window the keyboard (there is no window manager to do it)."""
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id()], check=True)

    def exit_status(self):
        """Waits for the program to end; its exit status."""
        return self.deadline.wait_for(lambda: self.process.poll() is not None and (self.process.returncode,),
                                      "the program to end")[0]

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class ForeignProcess:
    """A process another process started: enough of subprocess.Popen to find and stop it. Its
    exit status belongs to its parent."""

    def __init__(self, pid):
        self.pid = pid

    def poll(self):
        """None while it runs (a process that ended and waits for its parent has not)."""
        fields = process_fields(self.pid)
        return None if fields and fields[0] not in ("Z", "X") else -1

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def wait(self):
        """Nothing to wait for here: its parent reaps it."""


def process_fields(pid):
    """The fields of the process's /proc stat line after its command's name (state, parent, ...);
    None once the process is gone."""
    try:
        return pathlib.Path("/proc/%d/stat" % pid).read_text().rpartition(")")[2].split()
    except OSError:
        return None


def parent_of(pid):
    """The parent process's id; None once the process is gone."""
    fields = process_fields(pid)
    return int(fields[1]) if fields else None


def descendant_running(ancestor, executable):
    """A process below ancestor that runs executable; None when there is none (yet)."""
    wanted = os.path.realpath(executable)
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if os.readlink(entry / "exe") != wanted:
                continue
        except OSError:
            continue
        pid = int(entry.name)
        parent = parent_of(pid)
        while parent and parent != ancestor:
            parent = parent_of(parent)
        if parent == ancestor:
            return pid
    return None


def extents(node):
    """(x, y, width, height) of a node on the screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, width, height = extents(node)
    return x + width // 2, y + height // 2


def click(node):
    x, y = centre(node)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def press_keys(*keys):
    """Key chords ("ctrl+s", "Return") to the window that has the keyboard."""
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def drag(points):
    """A mouse drag through the screen points: press at the first, release at the last."""
    command = ["xdotool", "mousemove", "--sync", str(points[0][0]), str(points[0][1]), "mousedown", "1"]
    for x, y in points[1:]:
        command += ["mousemove", "--sync", str(x), str(y)]
    command += ["mouseup", "1"]
    subprocess.run(command, check=True)


def is_checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def is_enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)
