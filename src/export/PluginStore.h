#pragma once
// The plug-in store: one folder per user (the support folder's "Plug-Ins") holding every payload
// filled in for the running program. Hosts only link to these files (or, for a machine-wide
// place, get a copy of them), so a new version of Quorvel updates every installed plug-in by
// rewriting its store copy.
//
// An item is written when it is missing or when its text or mode differs from what this program
// would write, so a store copy that is stale (another program path) or damaged is always
// repaired. Writes are atomic; a missing template leaves its item as it is.
#include "export/PluginFailure.h"
#include "export/PluginPayload.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class PluginStore {
public:
    PluginStore() = default;
    PluginStore(QString folder, QByteArray programPath);
    // The store of the current user; empty when the support folder cannot be found or made.
    static QString defaultFolder();

    const QString& folder() const { return folder_; }
    const QByteArray& programPath() const { return programPath_; }
    QString itemPath(const QString& itemName) const;
    // Whether path (made clean and absolute, not resolved) lies inside the store.
    bool holds(const QString& path) const;

    // The payload's text for this store's program; nothing when its template is missing.
    std::optional<QByteArray> generatePayload(const PluginPayload& payload) const;
    // Brings every payload's item up to date; one failure for each that could not be written.
    std::vector<PluginFailure>
    checkAndUpdatePlugins(const std::vector<PluginPayload>& payloads) const;

private:
    std::optional<PluginFailure> checkAndUpdatePlugin(const PluginPayload& payload) const;

    QString folder_;
    QByteArray programPath_;
};
