#pragma once
// A host application that can start Quorvel as its external editor: its name as the installer
// window shows it, the process names that mean it is running, and its plug-in places. Each place
// whose root exists counts as one installation of the host.
#include "export/PluginPlace.h"

#include <QString>
#include <QStringList>

#include <vector>

struct PluginHost {
    QString displayName;
    QStringList processNames;
    std::vector<PluginPlace> places;
};
