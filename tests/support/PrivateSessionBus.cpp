// A test's own session bus (see the header). The daemon prints its address once it listens.
#include "support/PrivateSessionBus.h"

#include <QUuid>

namespace testsupport {

namespace {

// How long the daemon may take to start listening, in milliseconds.
constexpr int kStartTimeout = 20000;

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start(QIODevice::ReadOnly);
    if (!daemon_.waitForStarted(kStartTimeout))
        return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kStartTimeout)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : connections_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    if (!daemon_.waitForFinished(kStartTimeout))
        daemon_.kill();
    daemon_.waitForFinished();
}

QDBusConnection PrivateSessionBus::connect(const QString& role)
{
    const QString name =
        role + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    connections_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

} // namespace testsupport
