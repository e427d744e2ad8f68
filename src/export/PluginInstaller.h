#pragma once
// Installs and removes Quorvel's plug-in in one host at a time, over every place of the host
// whose root exists (each such root is one installation of the host).
//
// Validation: the host is present when any root exists; the plug-in is present when every
// present place holds the working plug-in. Install and uninstall act on the places that
// validation found; a root that has gone since is reported by name and nothing is made for it.
// The work is plain file system calls and may run off the main thread.
#include "export/PluginEnvironment.h"
#include "export/PluginFailure.h"
#include "export/PluginHost.h"
#include "export/PluginHostStatus.h"
#include "export/PluginPlacePaths.h"
#include "export/PluginStore.h"

#include <memory>
#include <vector>

class PlaceWriter;
class PluginPlaceOperations;

class PluginInstaller {
public:
    // plain does each step as the user; elevated with administrator rights (machine-wide places).
    PluginInstaller(PluginEnvironment environment, PluginStore store,
                    std::shared_ptr<PlaceWriter> plain, std::shared_ptr<PlaceWriter> elevated);

    const PluginStore& store() const { return store_; }
    PluginPlacePaths paths(const PluginPlace& place) const;

    PluginHostStatus validate(const PluginHost& host) const;
    std::vector<PluginFailure> install(const PluginHost& host,
                                       const PluginHostStatus& status) const;
    std::vector<PluginFailure> uninstall(const PluginHost& host,
                                         const PluginHostStatus& status) const;
    // Uninstall when status says the plug-in is present, install otherwise.
    std::vector<PluginFailure> installOrUninstall(const PluginHost& host,
                                                  const PluginHostStatus& status) const;

private:
    using PlaceAction =
        std::vector<PluginFailure> (PluginPlaceOperations::*)(const PluginPlacePaths&) const;
    std::vector<PluginFailure> forEachPresentPlace(const PluginHost& host,
                                                   const PluginHostStatus& status,
                                                   PlaceAction action) const;

    PluginEnvironment environment_;
    PluginStore store_;
    std::shared_ptr<PlaceWriter> plain_;
    std::shared_ptr<PlaceWriter> elevated_;
};
