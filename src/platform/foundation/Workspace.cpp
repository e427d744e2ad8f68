// Workspace: bundle identifiers resolved through the setting and a built-in table to .desktop
// entries, whose commands are started detached with an argument vector.
#include "platform/foundation/Workspace.h"

#include "platform/foundation/DesktopEntry.h"
#include "platform/foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QHash>
#include <QProcess>

namespace {

// Linux applications that do the job of the applications the program knows by identifier.
const QHash<QString, QStringList>& builtInMap()
{
    // Built once, on the first call; C++ makes that first initialisation of a function-local
    // static thread-safe. Within each list the order is the order of preference. value() on an
    // identifier not in the table gives an empty list.
    static const QHash<QString, QStringList> kMap{
        {"com.adobe.Photoshop", {"org.gimp.GIMP.desktop", "gimp.desktop"}},
        {"com.adobe.Lightroom5", {"org.darktable.darktable.desktop", "darktable.desktop"}},
        {"com.adobe.Lightroom4", {"org.kde.digikam.desktop"}},
        {"com.adobe.Lightroom3", {"rawtherapee.desktop"}},
        {"com.apple.iPhoto", {"org.gnome.Shotwell.desktop", "shotwell.desktop"}},
        {"com.apple.Aperture", {"org.kde.digikam.desktop"}},
    };
    return kMap;
}

// Takes the ids in the order desktopIdsForBundleIdentifier gives them, so an id from the setting
// is found before any built-in one, and the first id that DesktopEntry::find resolves wins.
std::optional<DesktopEntry> installedEntry(const QString& bundleIdentifier)
{
    for (const QString& id : Workspace::desktopIdsForBundleIdentifier(bundleIdentifier)) {
        if (auto entry = DesktopEntry::find(id))
            return entry;
    }
    return std::nullopt;
}

} // namespace

QStringList Workspace::desktopIdsForBundleIdentifier(const QString& bundleIdentifier)
{
    // When the setting is absent, dictionary() gives an empty map. Then value() gives an invalid
    // QVariant, whose toStringList() is empty, so only the built-in ids remain.
    const QVariant configured =
        UserDefaults::standard().dictionary(kMapSettingKey).value(bundleIdentifier);
    // The setting may hold one id or a list of ids. For example, {"com.x": "a.desktop"} becomes
    // ["a.desktop"].
    QStringList ids = configured.typeId() == QMetaType::QString ? QStringList{configured.toString()}
                                                                : configured.toStringList();
    // The built-in ids are appended after the setting's ids. Empty entries, such as a setting
    // stored as "", are then dropped, and removeDuplicates keeps each id's first place. For
    // example, setting ["gimp.desktop"] plus the built-in ["org.gimp.GIMP.desktop",
    // "gimp.desktop"] gives ["gimp.desktop", "org.gimp.GIMP.desktop"].
    ids << builtInMap().value(bundleIdentifier);
    ids.removeAll(QString());
    ids.removeDuplicates();
    return ids;
}

QString Workspace::applicationPathForBundleIdentifier(const QString& bundleIdentifier)
{
    const auto entry = installedEntry(bundleIdentifier);
    return entry ? entry->filePath() : QString();
}

bool Workspace::openFiles(const QStringList& paths, const QString& bundleIdentifier)
{
    const auto entry = installedEntry(bundleIdentifier);
    if (!entry)
        return false;
    // commandFor yields an argument vector; an empty one means the entry gives nothing to run.
    QStringList command = entry->commandFor(paths);
    if (command.isEmpty())
        return false;
    // The first element is the program and the rest are its arguments. startDetached with an
    // argument list runs no shell, so a path with spaces stays one argument.
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

bool Workspace::openURL(const QUrl& url)
{
    // Relative or malformed URLs are refused here rather than handed to the desktop's handler.
    if (!url.isValid() || url.isRelative())
        return false;
    return QDesktopServices::openUrl(url);
}
