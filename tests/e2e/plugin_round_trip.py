#!/usr/bin/python3
"""The plug-in round trip through the real program, as a host application sees it.

    plugin_round_trip.py QUORVEL SCENARIO     (run it under isolated_session.py)

Scenarios:
    saved-jpeg, saved-tiff   Ctrl+S writes the file back in its own type with its EXIF, posts
                             "app_termination_ok" alone and exits with 0
    cancelled                Ctrl+Q posts "app_termination_cancel" alone, exits with 1 and leaves
                             the file byte for byte as it was
    failed-write             the file's folder renamed away before Ctrl+S: the alert, nothing
                             posted, the moved file untouched; then Ctrl+Q cancels as above
"""

import pathlib
import shutil
import sys
import tempfile

from PIL import Image

import quorvel_desktop as desktop
from host_simulator import HostSimulator
from photo_checks import ROCKET, check, exif_value, set_camera_model
from posted_notifications import CANCEL, OK

# The whole run: start, open, save or cancel, end.
RUN_SECONDS = 180
CAMERA_MODEL = "Host Test Camera"
FAILED_SAVE_MESSAGE = "The photo could not be saved."


def host_file(folder, image_format):
    """The host's photo: the rocket in the format, with the camera model written by exiv2."""
    path = folder / ("photo.jpg" if image_format == "JPEG" else "photo.tif")
    with Image.open(ROCKET) as rocket:
        options = {"quality": 90} if image_format == "JPEG" else {"compression": "tiff_lzw"}
        rocket.convert("RGB").save(path, image_format, **options)
    set_camera_model(path, CAMERA_MODEL)
    return path


def edit(program, photo, home, *keys):
    """Quorvel started on the photo as a host does; the keys pressed once it edits the photo.
    Its exit status and notifications."""
    host = HostSimulator(program, photo, home, desktop.Deadline(RUN_SECONDS))
    try:
        host.wait_until_editing()
        desktop.press_keys(*keys)
        return host.finish()
    finally:
        host.stop()


def check_cancelled(status, notifications):
    check(status == 1, "exit status %d after cancelling" % status)
    check(notifications == [CANCEL], "notifications after cancelling: %s" % notifications)


def saved(program, scratch, image_format):
    photo = host_file(scratch, image_format)
    before = photo.read_bytes()
    with Image.open(photo) as original:
        size = original.size
    status, notifications = edit(program, photo, scratch / "home", "ctrl+s")
    check(status == 0, "exit status %d after saving" % status)
    check(notifications == [OK], "notifications after saving: %s" % notifications)
    check(photo.read_bytes() != before, "the file was not written back")
    with Image.open(photo) as written:
        check(written.format == image_format, "written as %s" % written.format)
        check(written.size == size, "written at %s" % (written.size,))
    check(exif_value(photo, "Exif.Image.Model") == CAMERA_MODEL, "the camera model was lost")
    check(not list(photo.parent.glob(".saving-*")), "a temporary file was left behind")


def cancelled(program, scratch):
    photo = host_file(scratch, "JPEG")
    before = photo.read_bytes()
    check_cancelled(*edit(program, photo, scratch / "home", "ctrl+q"))
    check(photo.read_bytes() == before, "the file changed")


def failed_write(program, scratch):
    folder = scratch / "album"
    folder.mkdir()
    photo = host_file(folder, "JPEG")
    before = photo.read_bytes()
    moved = scratch / "album (moved)"
    host = HostSimulator(program, photo, scratch / "home", desktop.Deadline(RUN_SECONDS))
    try:
        host.wait_until_editing()
        folder.rename(moved)
        desktop.press_keys("ctrl+s")
        host.program.wait_for_node(FAILED_SAVE_MESSAGE)
        check(host.received() == [], "notifications after a failed write: %s" % host.received())
        check((moved / photo.name).read_bytes() == before, "the moved file changed")
        check(sorted(p.name for p in moved.iterdir()) == [photo.name], "files left in the folder")
        desktop.click(host.program.wait_for_node("Ok", "push button"))
        host.program.wait_until_gone(FAILED_SAVE_MESSAGE)
        host.program.focus()
        desktop.press_keys("ctrl+q")
        check_cancelled(*host.finish())
    finally:
        host.stop()


SCENARIOS = {
    "saved-jpeg": lambda program, scratch: saved(program, scratch, "JPEG"),
    "saved-tiff": lambda program, scratch: saved(program, scratch, "TIFF"),
    "cancelled": cancelled,
    "failed-write": failed_write,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("xdotool", "exiv2"):
        if shutil.which(tool) is None:
            print("needs " + tool, file=sys.stderr)
            return 2
    with tempfile.TemporaryDirectory() as scratch:
        SCENARIOS[sys.argv[2]](sys.argv[1], pathlib.Path(scratch))
    print("passed: " + sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
