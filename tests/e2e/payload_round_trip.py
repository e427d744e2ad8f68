#!/usr/bin/python3
"""The host plug-ins' own round trips through the real program.

    payload_round_trip.py QUORVEL HOST ENDING     (run it under isolated_session.py)

HOST is gimp or darktable: the plug-in's round trip, loaded from resources/plugins, runs in the
host's stand-in (tests/data/plugins) on a 16-bit TIFF exported from a JPEG made here, and starts
the real Quorvel on it; the editing is ended as a user ends it. ENDING is one of:

    ok       Ctrl+S: Quorvel exits with 0 and posts "app_termination_ok" alone; the host takes
             the edited file back: a TIFF of the photo's size with its EXIF, rewritten
    cancel   Ctrl+Q: Quorvel exits with 1 and posts "app_termination_cancel" alone; the host takes
             nothing back, Quorvel left the file as it was, and the host's files are as they were
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

import quorvel_desktop as desktop
from photo_checks import ROCKET, check, exif_value, set_camera_model
from posted_notifications import CANCEL, OK, PostedNotifications

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
PLUGINS = ROOT / "resources" / "plugins"
HOSTS = ROOT / "tests" / "data" / "plugins"
# The whole run: the host starts, Quorvel opens the photo, the user ends it, the host finishes.
RUN_SECONDS = 180
CAMERA_MODEL = "Plug-in Test Camera"
ENDINGS = {"ok": ("ctrl+s", 0, OK), "cancel": ("ctrl+q", 1, CANCEL)}


class HostFiles:
    """The host's photo (a JPEG with a camera model, made from the rocket) in its album, and the
    16-bit TIFF the host exports of it, with the same EXIF."""

    def __init__(self, scratch):
        self.album = scratch / "album"
        self.original = self.album / "photo.jpg"
        self.exported = scratch / "export" / "photo.tif"
        self.album.mkdir()
        self.exported.parent.mkdir()
        with Image.open(ROCKET) as rocket:
            rocket.convert("RGB").save(self.original, "JPEG", quality=90)
            self.size = rocket.size
        set_camera_model(self.original, CAMERA_MODEL)
        subprocess.run(["oiiotool", str(self.original), "-d", "uint16", "-o", str(self.exported)], check=True)
        check(exif_value(self.exported, "Exif.Image.Model") == CAMERA_MODEL, "the export lost the camera model")
        self.original_bytes = self.original.read_bytes()
        self.exported_bytes = self.exported.read_bytes()

    def check_edited(self, path):
        """The file the host took back: Quorvel's rewrite of the export, in its type and size."""
        check(path.read_bytes() != self.exported_bytes, "the file came back as it was exported")
        with Image.open(path) as written:
            check(written.format == "TIFF", "written back as %s" % written.format)
            check(written.size == self.size, "written back at %s" % (written.size,))
        check(exif_value(path, "Exif.Image.Model") == CAMERA_MODEL, "the camera model was lost")

    def check_album(self, expected):
        names = sorted(p.name for p in self.album.iterdir())
        check(names == expected, "the album holds %s" % names)
        check(self.original.read_bytes() == self.original_bytes, "the host's photo changed")


class GimpHost:
    """GIMP's plug-in: its round_trip function, exporting the TIFF and loading the result back."""

    def __init__(self, files, scratch):
        self.files = files
        self.reloaded = scratch / "reloaded.tif"

    def command(self, quorvel):
        return [sys.executable, str(HOSTS / "gimp_host.py"), str(PLUGINS / "gimp" / "quorvel.py"),
                "--program", quorvel, "--photo", str(self.files.exported), "--reloaded", str(self.reloaded)]

    def environment(self):
        return {"PYTHONDONTWRITEBYTECODE": "1"}

    def check(self, output, status):
        report = json.loads(output.splitlines()[-1])
        check(report["status"] == status, "Quorvel ended with %s" % report["status"])
        check(report["confirmed"] == (status == 0), "the round trip answered %s" % report["confirmed"])
        check(not report["folderLeft"], "the private folder was left behind")
        if status == 0:
            check(report["loaded"] == str(self.reloaded), "nothing was loaded back")
            self.files.check_edited(self.reloaded)
        else:
            check(report["loaded"] is None, "a cancelled edit was loaded back")
            check(report["unchanged"], "Quorvel changed the file it was to leave alone")


class DarktableHost:
    """darktable's plug-in: its export target, run with the stand-in darktable module; the edit
    is kept beside the original and imported."""

    def __init__(self, files, _scratch):
        self.files = files

    def command(self, quorvel):
        return ["lua5.4", str(HOSTS / "darktable_host.lua"), str(self.files.original), str(self.files.exported),
                quorvel]

    def environment(self):
        return {"LUA_PATH_5_4": "%s/?.lua;%s/?.lua;;" % (PLUGINS / "darktable", HOSTS)}

    def check(self, output, status):
        # Later lines win: the report's keys come last, after anything Quorvel printed.
        report = dict(line.partition("=")[::2] for line in output.splitlines())
        # darktable reports a command's status as system() does: the exit code times 256.
        check(report["status"] == str(status * 256), "Quorvel's command ended with %s" % report["status"])
        check(report["messages"] == "", "darktable was told: %s" % report["messages"])
        check(not self.files.exported.exists(), "the exported file was left behind")
        edited = self.files.album / "photo_quorvel.tif"
        if status == 0:
            check(report["imported"] == str(edited), "imported: %r" % report["imported"])
            check(report["grouped"] == "true", "the edit is not grouped with the original")
            self.files.check_album(["photo.jpg", edited.name])
            self.files.check_edited(edited)
        else:
            check(report["imported"] == "", "a cancelled edit was imported: %s" % report["imported"])
            self.files.check_album(["photo.jpg"])


HOST_KINDS = {"gimp": GimpHost, "darktable": DarktableHost}


def run_host(host, quorvel, scratch, keys):
    """Starts the host, ends the editing with the keys once Quorvel shows the photo, and waits for
    the host to finish: its output (Quorvel, which shares it, prints first) and the notifications
    Quorvel posted."""
    deadline = desktop.Deadline(RUN_SECONDS)
    environment = dict(desktop.fresh_home(scratch / "home", desktop.QUIET_FIRST_LAUNCH), **host.environment())
    notifications = PostedNotifications()
    output_file = scratch / "host-output"
    with output_file.open("wb") as output:
        process = subprocess.Popen(host.command(quorvel), env=environment, stdout=output)
    program = None
    try:
        program = desktop.Program.started_by(process.pid, quorvel, deadline)
        program.wait_until_editing()
        desktop.press_keys(keys)
        deadline.wait_for(lambda: process.poll() is not None, "the host to finish")
        output = output_file.read_text()
        check(process.returncode == 0, "the host failed with %d: %s" % (process.returncode, output))
        return output, notifications.received()
    finally:
        if program:
            program.stop()
        if process.poll() is None:
            process.kill()
            process.wait()
        notifications.stop()


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in HOST_KINDS or sys.argv[3] not in ENDINGS:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("xdotool", "exiv2", "oiiotool", "lua5.4"):
        if shutil.which(tool) is None:
            print("needs " + tool, file=sys.stderr)
            return 2
    quorvel = os.path.realpath(sys.argv[1])
    keys, status, notification = ENDINGS[sys.argv[3]]
    with tempfile.TemporaryDirectory() as folder:
        scratch = pathlib.Path(folder)
        files = HostFiles(scratch)
        host = HOST_KINDS[sys.argv[2]](files, scratch)
        output, notifications = run_host(host, quorvel, scratch, keys)
        check(notifications == [notification], "notifications: %s" % notifications)
        host.check(output, status)
    print("passed: %s %s" % (sys.argv[2], sys.argv[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
