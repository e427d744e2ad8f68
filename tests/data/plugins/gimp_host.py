# Plays GIMP's part for the GIMP plug-in's round trip: loads the generated plug-in from the path
# given (without GIMP), lets it export a small file, and prints as JSON what came back.
import importlib.util
import json
import os
import sys


def load_plugin(path):
    found = importlib.util.spec_from_file_location("quorvel_plugin", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


plugin = load_plugin(sys.argv[1])
report = {"program": plugin.QUORVEL_PROGRAM, "exported": None, "loaded": None, "confirmed": None, "error": None}


def export(path):
    report["exported"] = path
    with open(path, "wb") as photo:
        photo.write(b"original")


def load(path):
    with open(path, "rb") as photo:
        report["loaded"] = photo.read().decode()


try:
    report["confirmed"] = plugin.round_trip(export, load)
except plugin.QuorvelCannotStart:
    report["error"] = "cannot start"
report["folderLeft"] = bool(report["exported"]) and os.path.exists(os.path.dirname(report["exported"]))
print(json.dumps(report))
