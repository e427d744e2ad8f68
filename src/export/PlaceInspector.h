#pragma once
// What is at a host's plug-in place, looked at without following links:
//   Empty    nothing;
//   Current  Quorvel's working plug-in: a link to the right store item whose file exists, or, for a
//            machine-wide place, a copy equal to the store item;
//   Stale    Quorvel's, but not working or out of date: a link into the store that dangles or names
//            another item, a copy where a link belongs, a copy that differs from the store item;
//   Foreign  anything else (the user's own file, a folder, a link elsewhere): never touched.
// A file is Quorvel's when its first lines carry the payload marker.
#include "export/PluginPlacePaths.h"
#include "export/PluginStore.h"

#include <QByteArray>
#include <QString>

class PlaceInspector {
public:
    enum class State { Empty, Current, Stale, Foreign };

    // The marker every payload carries near its top.
    static inline const QByteArray payloadMarker = QByteArrayLiteral("quorvel-payload:");

    static State inspect(const PluginPlacePaths& paths, const PluginStore& store);
    static bool hasPayloadMarker(const QString& file);
};
