// PluginInstaller: a host is a list of places; each place is handled by PluginPlaceOperations.
#include "export/PluginInstaller.h"

#include "export/PlaceWriter.h"
#include "export/PluginPlaceOperations.h"

#include <QFileInfo>

// plain and elevated must not be null: validate and forEachPresentPlace dereference both every
// time they run.
PluginInstaller::PluginInstaller(PluginEnvironment environment, PluginStore store,
                                 std::shared_ptr<PlaceWriter> plain,
                                 std::shared_ptr<PlaceWriter> elevated)
    : environment_(std::move(environment)), store_(std::move(store)), plain_(std::move(plain)),
      elevated_(std::move(elevated))
{
}

PluginPlacePaths PluginInstaller::paths(const PluginPlace& place) const
{
    return PluginPlacePaths::resolve(place, environment_, store_);
}

PluginHostStatus PluginInstaller::validate(const PluginHost& host) const
{
    const PluginPlaceOperations operations(store_, *plain_, *elevated_);
    PluginHostStatus status;
    bool allInstalled = true;
    for (std::size_t i = 0; i < host.places.size(); ++i) {
        // Paths are resolved again on each call, so a change in the environment or the store
        // between calls is seen.
        const PluginPlacePaths placePaths = paths(host.places[i]);
        // An empty root means it could not be expanded; such a place, like one whose root is not
        // an existing folder, is not an installation of the host.
        if (placePaths.root.isEmpty() || !QFileInfo(placePaths.root).isDir())
            continue;
        status.presentPlaces.push_back(i);
        // Once one present place is not installed, later ones are not inspected, but they are
        // still recorded in presentPlaces.
        allInstalled = allInstalled && operations.isInstalled(placePaths);
    }
    // With no present place both flags are false, even though allInstalled stays true.
    status.hostInstalled = !status.presentPlaces.empty();
    status.pluginInstalled = status.hostInstalled && allInstalled;
    return status;
}

std::vector<PluginFailure> PluginInstaller::install(const PluginHost& host,
                                                    const PluginHostStatus& status) const
{
    return forEachPresentPlace(host, status, &PluginPlaceOperations::install);
}

std::vector<PluginFailure> PluginInstaller::uninstall(const PluginHost& host,
                                                      const PluginHostStatus& status) const
{
    return forEachPresentPlace(host, status, &PluginPlaceOperations::uninstall);
}

std::vector<PluginFailure> PluginInstaller::installOrUninstall(const PluginHost& host,
                                                               const PluginHostStatus& status) const
{
    return status.pluginInstalled ? uninstall(host, status) : install(host, status);
}

std::vector<PluginFailure> PluginInstaller::forEachPresentPlace(const PluginHost& host,
                                                                const PluginHostStatus& status,
                                                                PlaceAction action) const
{
    const PluginPlaceOperations operations(store_, *plain_, *elevated_);
    std::vector<PluginFailure> failures;
    // Only the indices that validate found are used; at() throws when status came from a host with
    // fewer places. A failing place does not stop the others, and failures keep the order of the
    // places.
    for (const std::size_t i : status.presentPlaces) {
        const std::vector<PluginFailure> placeFailures =
            (operations.*action)(paths(host.places.at(i)));
        failures.insert(failures.end(), placeFailures.begin(), placeFailures.end());
    }
    return failures;
}
