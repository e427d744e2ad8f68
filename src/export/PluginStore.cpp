// PluginStore: templates come from the bundle's resources under ":/plugins".
#include "export/PluginStore.h"

#include "export/PluginPayloadText.h"
#include "export/WholeFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManagerDirectoryLocations.h"
#include "platform/foundation/Localisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <sys/stat.h>

namespace {

const QString storeFolderName = QStringLiteral("Plug-Ins");
const QString templateFolder = QStringLiteral("plugins");
constexpr mode_t executableMode = 0755;
constexpr mode_t plainMode = 0644;

mode_t modeFor(const PluginPayload& payload)
{
    return payload.executable ? executableMode : plainMode;
}

// A regular file (not a link) with exactly this text and mode.
bool isCurrent(const QString& path, const QByteArray& text, mode_t mode)
{
    struct stat status {};
    // lstat does not follow links, so a link at the item's path never counts as current and the
    // item is written again.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // All permission bits, setuid, setgid and sticky included, are compared: an executable payload
    // found at 0775 is not current.
    if ((status.st_mode & 07777) != mode)
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == text;
}

} // namespace

// cleanPath drops a trailing slash, so holds can append a single "/" to folder_.
PluginStore::PluginStore(QString folder, QByteArray programPath)
    : folder_(QDir::cleanPath(std::move(folder))), programPath_(std::move(programPath))
{
}

QString PluginStore::defaultFolder()
{
    const QString support = FileManagerDirectoryLocations::applicationSupportDirectory();
    return support.isEmpty() ? QString() : QDir(support).filePath(storeFolderName);
}

QString PluginStore::itemPath(const QString& itemName) const
{
    return QDir(folder_).filePath(itemName);
}

bool PluginStore::holds(const QString& path) const
{
    // The appended "/" keeps the store folder itself and siblings such as ".../Plug-Ins2" outside;
    // links in path are not followed.
    return !folder_.isEmpty() &&
           QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(folder_ + "/");
}

std::optional<QByteArray> PluginStore::generatePayload(const PluginPayload& payload) const
{
    const QByteArray templateText = Bundle::dataForResource(payload.name, {}, templateFolder);
    // An empty template is treated the same as a missing one.
    if (templateText.isEmpty())
        return std::nullopt;
    return PluginPayloadText::fill(templateText, payload.language, programPath_);
}

std::vector<PluginFailure>
PluginStore::checkAndUpdatePlugins(const std::vector<PluginPayload>& payloads) const
{
    // With no store folder nothing is written and one failure with an empty path is returned.
    if (folder_.isEmpty())
        return {{QString(), tr_key("Quorvel's plug-in folder cannot be made.")}};
    std::vector<PluginFailure> failures;
    for (const PluginPayload& payload : payloads)
        if (auto failed = checkAndUpdatePlugin(payload))
            failures.push_back(*failed);
    return failures;
}

std::optional<PluginFailure> PluginStore::checkAndUpdatePlugin(const PluginPayload& payload) const
{
    const std::optional<QByteArray> text = generatePayload(payload);
    // A missing template is not a failure; the item keeps whatever it already holds.
    if (!text)
        return std::nullopt;
    const QString path = itemPath(payload.name);
    const mode_t mode = modeFor(payload);
    if (isCurrent(path, *text, mode))
        return std::nullopt;
    std::error_code made;
    // Parent folders are made first; a failure there is reported with the parent's path, not the
    // item's.
    std::filesystem::create_directories(QFile::encodeName(QFileInfo(path).path()).toStdString(),
                                        made);
    if (made)
        return PluginFailure::fromErrno(QFileInfo(path).path(), made.value());
    if (const int error = WholeFile::write(path, *text, mode))
        return PluginFailure::fromErrno(path, error);
    return std::nullopt;
}
