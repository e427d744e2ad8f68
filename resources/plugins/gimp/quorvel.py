#!/usr/bin/env python3
# quorvel-payload: written by Quorvel's plug-in installer, which replaces or removes this file.
#
# "Quorvel..." in GIMP's Filters menu. A flattened copy of the image goes to Quorvel as a TIFF
# file in a private temporary folder, and GIMP waits while the user edits it there. After OK
# (Quorvel ends with status 0) the edited picture comes back as a new top layer in one undo step;
# after Cancel the image stays as it was. GIMP shows a message only when Quorvel cannot start.
#
# The round trip itself needs nothing of GIMP, so it can be imported and tried without it.
import os
import shutil
import subprocess
import sys
import tempfile

# The Quorvel program this plug-in starts, filled in when the plug-in is installed.
QUORVEL_PROGRAM = os.fsdecode(b"@QUORVEL_PROGRAM@")
PROCEDURE_NAME = "plug-in-quorvel"
PHOTO_NAME = "photo.tif"
LAYER_NAME = "Quorvel"


class QuorvelCannotStart(Exception):
    """Quorvel could not be started at all."""


def edit_in_quorvel(path, program=QUORVEL_PROGRAM):
    """Runs Quorvel in plug-in mode on path, without a shell, and waits until it ends.

    True when the user confirmed the edit (status 0), False for any other ending."""
    try:
        finished = subprocess.run([program, "-TLPluginMode", path], stdin=subprocess.DEVNULL, check=False)
    except OSError as error:
        raise QuorvelCannotStart(str(error)) from error
    return finished.returncode == 0


def round_trip(export, load, program=QUORVEL_PROGRAM):
    """export(path) writes the photo to path; load(path) takes the edited photo back.

    load runs only after an OK, and the answer says whether it ran. The private folder and
    everything in it are removed whatever happens."""
    folder = tempfile.mkdtemp(prefix="quorvel-")
    try:
        path = os.path.join(folder, PHOTO_NAME)
        export(path)
        if not edit_in_quorvel(path, program):
            return False
        load(path)
        return True
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run_in_gimp():
    import gi

    gi.require_version("Gimp", "3.0")
    from gi.repository import Gimp, Gio, GLib

    def export_flattened(image, path):
        copy = image.duplicate()
        try:
            copy.flatten()
            if not Gimp.file_save(Gimp.RunMode.NONINTERACTIVE, copy, Gio.File.new_for_path(path), None):
                raise OSError("the image could not be written to " + path)
        finally:
            copy.delete()

    def load_as_top_layer(image, path):
        layer = Gimp.file_load_layer(Gimp.RunMode.NONINTERACTIVE, image, Gio.File.new_for_path(path))
        layer.set_name(LAYER_NAME)
        image.undo_group_start()
        try:
            image.insert_layer(layer, None, 0)
        finally:
            image.undo_group_end()
        Gimp.displays_flush()

    class QuorvelPlugIn(Gimp.PlugIn):
        def do_query_procedures(self):
            return [PROCEDURE_NAME]

        def do_set_i18n(self, name):
            return False

        def do_create_procedure(self, name):
            procedure = Gimp.ImageProcedure.new(self, name, Gimp.PDBProcType.PLUGIN, self.run, None)
            procedure.set_image_types("*")
            procedure.set_sensitivity_mask(
                Gimp.ProcedureSensitivityMask.DRAWABLE
                | Gimp.ProcedureSensitivityMask.DRAWABLES
                | Gimp.ProcedureSensitivityMask.NO_DRAWABLES
            )
            procedure.set_menu_label("Quorvel...")
            procedure.add_menu_path("<Image>/Filters")
            procedure.set_documentation(
                "Edit the image in Quorvel",
                "Opens a flattened copy of the image in Quorvel and adds the result as a new layer.",
                name,
            )
            procedure.set_attribution("Quorvel", "Quorvel", "2025")
            return procedure

        def run(self, procedure, run_mode, image, drawables, config, data):
            try:
                confirmed = round_trip(
                    lambda path: export_flattened(image, path), lambda path: load_as_top_layer(image, path)
                )
            except QuorvelCannotStart as error:
                Gimp.message("Quorvel could not start: " + str(error))
                return procedure.new_return_values(Gimp.PDBStatusType.EXECUTION_ERROR, GLib.Error())
            except OSError as error:
                # The copy could not be written or read back: GIMP reports the failed filter.
                return procedure.new_return_values(Gimp.PDBStatusType.EXECUTION_ERROR, GLib.Error(str(error)))
            status = Gimp.PDBStatusType.SUCCESS if confirmed else Gimp.PDBStatusType.CANCEL
            return procedure.new_return_values(status, GLib.Error())

    Gimp.main(QuorvelPlugIn.__gtype__, sys.argv)


if __name__ == "__main__":
    run_in_gimp()
