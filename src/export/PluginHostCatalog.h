#pragma once
// The hosts Quorvel can install its plug-in into, and the payloads they use, read from the data
// file "PluginHosts.json". A new host is a new entry there, with no code:
//
//   {"payloads": [{"name": "gimp/quorvel.py", "language": "python", "executable": true}],
//    "hosts": [{"name": "GIMP 3", "processes": ["gimp"],
//               "places": [{"root": "$XDG_CONFIG_HOME/GIMP/3.0", "path":
//               "plug-ins/quorvel/quorvel.py",
//                           "folder": "plug-ins/quorvel", "item": "gimp/quorvel.py", "scope":
//                           "user", "registration": {"file": "luarc", "line": "require
//                           \"quorvel\""}}]}]}
//
// "folder" and "registration" are optional. Relative paths may not climb out of their root, and
// a place's item must be one of the payloads.
#include "export/PluginHost.h"
#include "export/PluginPayload.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class PluginHostCatalog {
public:
    // The catalog shipped with the program; empty when its data file is missing or damaged.
    static PluginHostCatalog bundled();
    // The catalog in json; nothing, with the reason in *error, when it is not a valid one.
    static std::optional<PluginHostCatalog> fromJson(const QByteArray& json,
                                                     QString* error = nullptr);

    PluginHostCatalog() = default;
    PluginHostCatalog(std::vector<PluginPayload> payloads, std::vector<PluginHost> hosts);

    const std::vector<PluginPayload>& payloads() const { return payloads_; }
    const std::vector<PluginHost>& hosts() const { return hosts_; }
    const PluginPayload* payload(const QString& name) const;

private:
    std::vector<PluginPayload> payloads_;
    std::vector<PluginHost> hosts_;
};
