"""The photo end-to-end scripts start from, and what they check on the files the program wrote
(metadata read by the exiv2 tool)."""

import pathlib
import subprocess

ROCKET = pathlib.Path(__file__).resolve().parent.parent / "data" / "rocket.jpg"


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def exif_value(path, key):
    found = subprocess.run(["exiv2", "-q", "-Pv", "-g", key, str(path)], capture_output=True, text=True)
    return found.stdout.strip()


def set_camera_model(path, model):
    subprocess.run(["exiv2", "-M", "set Exif.Image.Model Ascii " + model, str(path)], check=True)
