// The launch's decision (see the header).
#include "app/instance/LaunchHandover.h"

#include "app/LaunchArguments.h"
#include "app/instance/InstanceForwarder.h"
#include "app/instance/RunningInstance.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

namespace {

std::optional<int> handOverSignIn(const LaunchArguments& launch, const QDBusConnection& bus)
{
    // Files in the same launch go along with the sign-in address. This launch never takes the
    // name, whether or not the handover succeeds.
    if (InstanceForwarder(bus).forward(launch.callbackURLs +
                                       LaunchHandover::fileURIs(launch.files)))
        return 0;
    qWarning().noquote()
        << "Quorvel is not running, so the address from the browser could not be handed to it."
        << "Start Quorvel and sign in again.";
    return LaunchHandover::kNotHandedOverStatus;
}

} // namespace

namespace LaunchHandover {

std::optional<int> run(const LaunchArguments& launch, QDBusConnection bus,
                       RunningInstance& instance)
{
    // Plug-in mode returns before the bus is touched.
    if (launch.pluginMode)
        return std::nullopt;
    // This is checked before claim, so a launch that carries a sign-in address never becomes the
    // running instance.
    if (!launch.callbackURLs.isEmpty())
        return handOverSignIn(launch, bus);
    // A successful claim makes this the first instance. Without a bus, the process runs alone.
    if (!bus.isConnected() || instance.claim(bus))
        return std::nullopt;
    // The claim failed, so another process owns the name. With no files, an empty list sends
    // Activate.
    if (InstanceForwarder(bus).forward(fileURIs(launch.files)))
        return 0;
    qWarning("Quorvel: the running Quorvel did not answer; this one runs by itself.");
    return std::nullopt;
}

QStringList fileURIs(const QStringList& files)
{
    QStringList uris;
    for (const QString& file : files)
        uris.append(
            QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded));
    return uris;
}

} // namespace LaunchHandover
