# Plays GIMP's part for the GIMP plug-in's round trip: loads the plug-in from the path given
# (without GIMP), lets it export a file, and prints as JSON what came back, with how the editor
# ended and whether it left the exported file as it was.
#
#     gimp_host.py PLUGIN [--program QUORVEL] [--photo FILE] [--reloaded COPY]
import argparse
import importlib.util
import json
import os
import shutil
import subprocess


def load_plugin(path):
    found = importlib.util.spec_from_file_location("quorvel_plugin", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


parser = argparse.ArgumentParser()
parser.add_argument("plugin", help="the plug-in file")
parser.add_argument("--program", help="the Quorvel to start instead of the plug-in's own")
parser.add_argument("--photo", help="the file the export writes (else a few bytes of text)")
parser.add_argument("--reloaded", help="where the load keeps what it takes back (else it is read as text)")
arguments = parser.parse_args()

plugin = load_plugin(arguments.plugin)
report = {"program": plugin.QUORVEL_PROGRAM, "exported": None, "loaded": None, "confirmed": None, "error": None,
          "status": None, "unchanged": None}
if arguments.photo:
    with open(arguments.photo, "rb") as photo:
        exported_bytes = photo.read()
else:
    exported_bytes = b"original"


def export(path):
    report["exported"] = path
    with open(path, "wb") as photo:
        photo.write(exported_bytes)


def load(path):
    if arguments.reloaded:
        shutil.copyfile(path, arguments.reloaded)
        report["loaded"] = arguments.reloaded
    else:
        with open(path, "rb") as photo:
            report["loaded"] = photo.read().decode()


class EditorWatch:
    """Stands in for the plug-in's subprocess module: runs the editor as it asks and notes how it
    ended and whether the file is as exported at that moment."""

    DEVNULL = subprocess.DEVNULL

    def run(self, command, **options):
        finished = subprocess.run(command, **options)
        report["status"] = finished.returncode
        with open(command[-1], "rb") as edited:
            report["unchanged"] = edited.read() == exported_bytes
        return finished


plugin.subprocess = EditorWatch()
try:
    report["confirmed"] = plugin.round_trip(export, load, arguments.program or plugin.QUORVEL_PROGRAM)
except plugin.QuorvelCannotStart:
    report["error"] = "cannot start"
report["folderLeft"] = bool(report["exported"]) and os.path.exists(os.path.dirname(report["exported"]))
print(json.dumps(report))
