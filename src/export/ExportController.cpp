// ExportController: the JPEG through ServiceUtils' exported-image writer, the launch through the
// workspace's desktop entries.
#include "export/ExportController.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/Workspace.h"

#include <QDir>

namespace {

// What the user reads when the export did not happen.
QString failureMessage(const QString& path, const Error& error)
{
    // An empty path means no file was written. The message is then the error's description, or
    // empty when the error has no domain. A non-empty path means only the launch failed.
    if (path.isEmpty())
        return error.domain().isEmpty() ? QString() : error.localizedDescription();
    return tr_key("kStringExportApplicationNotStarted");
}

} // namespace

ExportController::ExportController(Picture image, QVariantMap imageProperties)
    : exportImage_(std::move(image)), imageProperties_(std::move(imageProperties))
{
}

void ExportController::exportToIPhoto(Completion done) const
{
    exportToApplication(kIPhotoIdentifier, std::move(done));
}

void ExportController::exportToAperture(Completion done) const
{
    exportToApplication(kApertureIdentifier, std::move(done));
}

void ExportController::exportToApplication(const QString& bundleIdentifier, Completion done) const
{
    // The lambda captures a copy of the controller, so the picture and properties live on the
    // worker thread even if this object is destroyed.
    Dispatch::global().async([exporter = *this, bundleIdentifier, done = std::move(done)] {
        Error error;
        // Writing the JPEG runs here, on the global queue, so the main thread is not blocked.
        const QString path = exporter.preparedImagePathToExport(&error);
        // path and error are captured by value; the application is launched from the main thread.
        Dispatch::main().async([path, error, bundleIdentifier, done] {
            // Short-circuit: no application is launched when the write gave no path.
            const bool exported = !path.isEmpty() && exportFile(path, bundleIdentifier);
            // A caller may pass an empty Completion; then only the export is done.
            if (done)
                done(exported, exported ? QString() : failureMessage(path, error));
        });
    });
}

bool ExportController::exportFile(const QString& path, const QString& bundleIdentifier)
{
    return Workspace::openFiles({path}, bundleIdentifier);
}

bool ExportController::isApplicationInstalled(const QString& bundleIdentifier)
{
    // An application counts as installed when the workspace resolves its identifier to a non-empty
    // path.
    return !Workspace::applicationPathForBundleIdentifier(bundleIdentifier).isEmpty();
}

QString ExportController::installedLightroomIdentifier()
{
    // The list order decides the result: the first identifier that is installed is returned.
    for (const QString& identifier : kLightroomIdentifiers) {
        if (isApplicationInstalled(identifier))
            return identifier;
    }
    return {};
}

QString ExportController::exportPath()
{
    // The folder sits under the application caches directory; this only builds a path and creates
    // nothing.
    return QDir(ServiceUtils::applicationCashesDirrectory()).filePath(kExportFolderName);
}

QString ExportController::preparedImagePathToExport(Error* error) const
{
    return ServiceUtils::preparedImagePathToExport(error, exportImage_, imageProperties_,
                                                   kExportFolderName);
}

void ExportController::removeExportFolder()
{
    // Removes every earlier export; a missing folder is not an error.
    QDir(exportPath()).removeRecursively();
}
