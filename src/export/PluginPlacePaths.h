#pragma once
// One host place with every path made absolute for this user and this store: the host's root,
// the plug-in file, the store item it stands for, Quorvel's own folder and the registration file.
// A place whose root cannot be expanded has an empty root and counts as absent.
#include "export/PluginEnvironment.h"
#include "export/PluginPlace.h"
#include "export/PluginStore.h"

#include <QString>

struct PluginPlacePaths {
    QString root;
    QString place;
    QString item;
    QString ownFolder;
    QString registrationFile;
    QString registrationLine;
    PluginPlace::Scope scope = PluginPlace::Scope::User;

    // A machine-wide place gets a copy of the store item, never a link into one user's home.
    bool wantsCopy() const { return scope == PluginPlace::Scope::System; }

    static PluginPlacePaths resolve(const PluginPlace& place, const PluginEnvironment& environment,
                                    const PluginStore& store);
};
