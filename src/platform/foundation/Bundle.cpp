// Bundle: resource lookup over the Qt resource system, identity from the application object.
#include "platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFallbackName = QStringLiteral("Quorvel");

QString orFallback(const QString& value)
{
    return value.isEmpty() ? kFallbackName : value;
}

} // namespace

QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subfolder)
{
    if (name.isEmpty())
        return {};
    const QString fileName = type.isEmpty() ? name : name + "." + type;
    // With no subfolder the order matters: ":/data" is tried before ":/skin" and then the root, so
    // a file present in two folders resolves to the first. For example, name "icon" with type
    // "png" tries ":/data/icon.png" first.
    const QStringList folders =
        subfolder.isEmpty() ? QStringList{":/data", ":/skin", ":"} : QStringList{":/" + subfolder};
    for (const QString& folder : folders) {
        const QString path = folder + "/" + fileName;
        // isFile rejects directories, so a folder with the resource's name is never returned.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QByteArray Bundle::dataForResource(const QString& name, const QString& type,
                                   const QString& subfolder)
{
    QFile file(pathForResource(name, type, subfolder));
    // An empty path means the lookup found nothing. The bytes are then empty without any attempt
    // to open a file with no name.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString Bundle::name()
{
    return orFallback(QCoreApplication::applicationName());
}

QString Bundle::executableName()
{
    // The installed program is the lower-case name; tests share it, so folders look the same.
    return name().toLower();
}

QString Bundle::identifier()
{
    // The identifier follows name(), so it changes with the application name set on the
    // application object.
    return QStringLiteral("org.quorvel.") + name();
}

QString Bundle::shortVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // An unset application version falls back to a fixed one, so the result is never empty.
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

QString Bundle::bundleVersion()
{
#ifdef QUORVEL_BUILD_NUMBER
    // QStringLiteral needs a literal, so the build setting must expand to a quoted string.
    return QStringLiteral(QUORVEL_BUILD_NUMBER);
#else
    return {};
#endif
}

QStringList Bundle::arguments()
{
    return QCoreApplication::arguments();
}
