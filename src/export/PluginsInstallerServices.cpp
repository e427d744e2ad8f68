// PluginsInstallerServices: the running system's parts.
#include "export/PluginsInstallerServices.h"

#include "export/ElevatedPlaceWriter.h"
#include "export/PlainPlaceWriter.h"
#include "export/PluginStore.h"
#include "export/ProcRunningProcesses.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>

// Builds the production set of services. alert stays empty, which means message boxes over the
// installer window, and defaults points at the shared standard settings object without owning it.
PluginsInstallerServices PluginsInstallerServices::system()
{
    PluginsInstallerServices services;
    services.catalog = PluginHostCatalog::bundled();
    services.environment = PluginEnvironment::fromProcess();
    services.storeFolder = PluginStore::defaultFolder();
    // QFile::encodeName gives the path in the local file-system encoding, which is the byte form
    // programPath holds.
    services.programPath = QFile::encodeName(QCoreApplication::applicationFilePath());
    services.processes = std::make_shared<ProcRunningProcesses>();
    services.plainWriter = std::make_shared<PlainPlaceWriter>();
    services.elevatedWriter = std::make_shared<ElevatedPlaceWriter>();
    services.defaults = &UserDefaults::standard();
    return services;
}
