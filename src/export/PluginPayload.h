#pragma once
// One plug-in file that Quorvel ships for a host: a template among the bundle's resources
// (":/plugins/<name>") in the host's scripting language, into which the running program's path is
// filled before it goes to the plug-in store.
#include <QString>

struct PluginPayload {
    enum class Language { Python, Lua };

    QString name; // "gimp/quorvel.py": the template's path under the resources and the store's
    Language language = Language::Python;
    bool executable = false; // the host runs the file itself
};
