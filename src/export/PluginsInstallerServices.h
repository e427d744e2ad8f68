#pragma once
// Everything the installer window works with, gathered so that tests can give their own: the
// host list, the user's folders, the store, the program the plug-ins start, how running hosts
// are found, how alerts are shown, how files are changed, and where the settings go.
#include "export/PluginEnvironment.h"
#include "export/PluginHostCatalog.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ModalAlert;
class PlaceWriter;
class RunningProcesses;
class UserDefaults;

struct PluginsInstallerServices {
    PluginHostCatalog catalog;
    PluginEnvironment environment;
    QString storeFolder;
    QByteArray programPath;
    std::shared_ptr<RunningProcesses> processes;
    std::shared_ptr<ModalAlert> alert; // none: message boxes over the installer window
    std::shared_ptr<PlaceWriter> plainWriter;
    std::shared_ptr<PlaceWriter> elevatedWriter;
    UserDefaults* defaults = nullptr;

    // The running program's: the shipped hosts, this process's environment, the user's store,
    // this program's path, /proc, plain and pkexec file steps, the standard settings.
    static PluginsInstallerServices system();
};
