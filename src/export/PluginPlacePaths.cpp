// PluginPlacePaths: the relative parts of a place hang below its expanded root.
#include "export/PluginPlacePaths.h"

#include <QDir>

namespace {

QString below(const QString& root, const QString& relative)
{
    // An empty root or an empty relative part gives an empty path, so optional parts stay empty
    // and an unexpandable root leaves place, folder and registration file empty as well.
    return root.isEmpty() || relative.isEmpty() ? QString() : QDir(root).filePath(relative);
}

} // namespace

PluginPlacePaths PluginPlacePaths::resolve(const PluginPlace& place,
                                           const PluginEnvironment& environment,
                                           const PluginStore& store)
{
    PluginPlacePaths paths;
    paths.root = environment.expand(place.root);
    paths.place = below(paths.root, place.path);
    // The item's path depends only on the store, not on the host's root.
    paths.item = store.itemPath(place.item);
    paths.ownFolder = below(paths.root, place.folder);
    paths.registrationFile = below(paths.root, place.registrationFile);
    paths.registrationLine = place.registrationLine;
    paths.scope = place.scope;
    return paths;
}
