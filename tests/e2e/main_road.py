#!/usr/bin/python3
"""The program's main job, end to end, as a user does it (run it under isolated_session.py):

    main_road.py QUORVEL

A photo with a saturated disc at its centre and a camera model and exposure time (written by the
exiv2 tool) opens from the command line; the brush goes over the whole disc, the initial method
erases it, Ctrl+S saves it under a new name typed into the save panel, and Ctrl+Q ends the
program with exit status 0. The saved file is then checked on its own (PIL, numpy, exiv2):
nothing of the disc's colour is left inside it, the rest of the photo is as it was (PSNR of at
least 30 dB outside a generous margin around the stroke), and the metadata is kept.
"""

import math
import pathlib
import subprocess
import sys
import tempfile

import numpy
from PIL import Image, ImageDraw

import quorvel_desktop as desktop
from photo_checks import ROCKET, check, exif_value

# The whole run: start, open, paint, erase, save, end.
RUN_SECONDS = 300
DISC_COLOUR = (255, 0, 255)
DISC_RADIUS = 30
# Screen pixels between the brush's rows and points, and beyond the disc on every side.
ROW_STEP = 4
STROKE_OVERHANG = 8
# Image pixels around the stroke that the comparison leaves out (the brush's own radius, the
# erase's feathered edge).
MARGIN = 60
MINIMUM_PSNR = 30.0
# How close to the disc's colour a pixel may come (Euclidean distance in RGB).
COLOUR_TOLERANCE = 120
METADATA = {"Exif.Image.Model": ("Ascii", "End To End Camera"),
            "Exif.Photo.ExposureTime": ("Rational", "1/125")}

# Names the program's controls have for screen readers.
METHOD_1 = "Rebuilds the marked area from similar parts of the whole photo. Suits most objects."
ERASE = "Erase the marked objects"
FILE_NAME_FIELD = "Save As:"


def make_photo(folder):
    """The rocket with the disc painted at its centre, and its EXIF; the path and the pixels."""
    path = folder / "disc.jpg"
    with Image.open(ROCKET) as rocket:
        photo = rocket.convert("RGB")
    width, height = photo.size
    centre = (width // 2, height // 2)
    ImageDraw.Draw(photo).ellipse([centre[0] - DISC_RADIUS, centre[1] - DISC_RADIUS,
                                   centre[0] + DISC_RADIUS, centre[1] + DISC_RADIUS], fill=DISC_COLOUR)
    photo.save(path, "JPEG", quality=95)
    command = ["exiv2"]
    for key, (kind, value) in METADATA.items():
        command.append("-Mset %s %s %s" % (key, kind, value))
    subprocess.run(command + [str(path)], check=True)
    with Image.open(path) as written:
        pixels = numpy.asarray(written.convert("RGB"), dtype=numpy.float64)
    return path, pixels


class PictureOnScreen:
    """Where the canvas shows the picture: fitted into the canvas's extents and centred."""

    def __init__(self, canvas, picture_size):
        x, y, width, height = desktop.extents(canvas)
        self.scale = min(width / picture_size[0], height / picture_size[1])
        self.left = x + (width - picture_size[0] * self.scale) / 2
        self.top = y + (height - picture_size[1] * self.scale) / 2

    def to_screen(self, point):
        return round(self.left + point[0] * self.scale), round(self.top + point[1] * self.scale)


def strokes_over_disc(screen, centre):
    """Brush strokes, one per row of screen points, that cover the disc and a little around it;
    and their reach from the centre in image pixels. Each row is a stroke of its own: the program
    may merge pointer moves that come fast, and a stroke is drawn through the points it gets."""
    middle = screen.to_screen(centre)
    reach = math.ceil(DISC_RADIUS * screen.scale) + STROKE_OVERHANG
    strokes = []
    for y in range(middle[1] - reach, middle[1] + reach + 1, ROW_STEP):
        strokes.append([(x, y) for x in range(middle[0] - reach, middle[0] + reach + 1, ROW_STEP)])
    return strokes, reach / screen.scale


def erase_disc(program, centre, picture_size):
    """Paints over the disc and erases it with the initial method; the stroke's reach in image
    pixels from the centre."""
    # The palette beside the canvas, and nothing over the window: the canvas has its place.
    method = program.wait_for_node(METHOD_1, "push button")
    erase = program.wait_for_node(ERASE, "push button")
    program.wait_until_idle()
    screen = PictureOnScreen(program.wait_for_node(desktop.CANVAS), picture_size)
    strokes, reach = strokes_over_disc(screen, centre)
    for stroke in strokes:
        desktop.drag(stroke)
    check(desktop.is_checked(method), "method 1 is not the initial method")
    desktop.click(erase)
    program.deadline.wait_for(lambda: desktop.is_checked(erase) and not desktop.is_enabled(erase),
                              "the erase result")
    program.wait_until_idle()
    return reach


def save_as(program, target):
    """Ctrl+S, the new file's path typed into the panel, Return; waits for the file."""
    program.focus()
    desktop.press_keys("ctrl+s")
    field = program.wait_for_node(FILE_NAME_FIELD, "text")
    desktop.click(field)
    desktop.press_keys("ctrl+a")
    desktop.type_text(str(target))
    desktop.press_keys("Return")
    program.deadline.wait_for(lambda: target.exists(), "the saved file")
    program.wait_until_gone(FILE_NAME_FIELD, "text")
    program.wait_until_idle()


def psnr(first, second):
    mean_square = numpy.mean((first - second) ** 2)
    return math.inf if mean_square == 0 else 10 * math.log10(255.0 ** 2 / mean_square)


def check_saved(saved, original, centre, reach):
    with Image.open(saved) as written:
        check(written.format == "JPEG", "saved as %s" % written.format)
        pixels = numpy.asarray(written.convert("RGB"), dtype=numpy.float64)
    check(pixels.shape == original.shape, "saved at %s, opened at %s" % (pixels.shape, original.shape))
    rows, columns = numpy.mgrid[0:pixels.shape[0], 0:pixels.shape[1]]
    distance = numpy.hypot(columns - centre[0], rows - centre[1])
    inside = distance <= DISC_RADIUS
    left = numpy.linalg.norm(pixels[inside] - numpy.array(DISC_COLOUR), axis=1) < COLOUR_TOLERANCE
    check(not left.any(), "%d pixels of the disc's colour are left" % left.sum())
    outside = distance > reach * math.sqrt(2) + MARGIN
    quality = psnr(pixels[outside], original[outside])
    check(quality >= MINIMUM_PSNR, "PSNR outside the stroke %.1f dB" % quality)
    for key, (_kind, value) in METADATA.items():
        check(exif_value(saved, key) == value, "%s is %r" % (key, exif_value(saved, key)))
    print("PSNR outside the stroke: %.1f dB" % quality)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        photo, original = make_photo(folder)
        centre = (original.shape[1] // 2, original.shape[0] // 2)
        program = desktop.Program.start(sys.argv[1], [str(photo)],
                                        desktop.fresh_home(folder / "home", desktop.QUIET_FIRST_LAUNCH),
                                        desktop.Deadline(RUN_SECONDS))
        try:
            reach = erase_disc(program, centre, (original.shape[1], original.shape[0]))
            saved = folder / "erased.jpg"
            save_as(program, saved)
            program.focus()
            desktop.press_keys("ctrl+q")
            status = program.exit_status()
        finally:
            program.stop()
        check(status == 0, "exit status %d" % status)
        check_saved(saved, original, centre, reach)
    print("passed: the disc is gone, the rest and the metadata are kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
