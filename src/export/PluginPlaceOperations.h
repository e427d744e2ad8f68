#pragma once
// Installing and removing Quorvel's plug-in at one host place.
//
// Install: a place that already holds the working plug-in is left as it is; an empty place, or
// one holding a stale plug-in of Quorvel's, gets a new link (a copy for a machine-wide place),
// made under a temporary name beside it and renamed into place, so the host never sees half a
// plug-in. Missing folders are made, but only below the host's existing root. A place holding
// anything that is not Quorvel's is left alone and reported. A machine-wide place is tried as
// the user first and with administrator rights only when that fails for lack of permission.
// Then the registration line, if the host needs one, is added.
//
// Uninstall removes only what is Quorvel's: its link or copy (a dangling link too), its own
// folder when that is left empty, and its registration line.
//
// Every step that fails comes back as a failure naming its path; none is silent.
#include "export/PluginFailure.h"
#include "export/PluginPlacePaths.h"
#include "export/PluginStore.h"

#include <vector>

class PlaceWriter;

class PluginPlaceOperations {
public:
    PluginPlaceOperations(const PluginStore& store, PlaceWriter& plain, PlaceWriter& elevated);

    // The place holds the working plug-in and, where needed, its registration line.
    bool isInstalled(const PluginPlacePaths& paths) const;
    std::vector<PluginFailure> install(const PluginPlacePaths& paths) const;
    std::vector<PluginFailure> uninstall(const PluginPlacePaths& paths) const;

private:
    // Places the link or copy with writer: 0, or the error and the path it concerned.
    int placeFile(const PluginPlacePaths& paths, PlaceWriter& writer, QString* failedPath) const;
    int makeFolders(const PluginPlacePaths& paths, PlaceWriter& writer, QString* failedPath) const;
    std::vector<PluginFailure> placeWithRightsIfNeeded(const PluginPlacePaths& paths) const;
    std::vector<PluginFailure> removePlaced(const PluginPlacePaths& paths) const;

    const PluginStore& store_;
    PlaceWriter& plain_;
    PlaceWriter& elevated_;
};
