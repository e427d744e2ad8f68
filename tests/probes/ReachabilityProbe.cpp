// A probe the reachability tests run inside a network namespace of its own (where only a
// loopback that is down exists). It watches four monitors, then changes the namespace's network
// with `ip`. Its arguments are the state expected at the start, then pairs of one ip command line
// and the state expected after it. A state is each monitor's status and the number of
// notifications it posted, as in
//   10.9.8.7=1/1 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1
// It prints one line at the start and one after each step: the expected state once every notifier
// has caught up and the monitors show it, or whatever they show when the wait runs out (the
// kernel's news and the name lookups arrive in their own time, so a state read at once may be
// stale). Exit status: 0 done, 2 a step failed, 3 a notifier did not start.
#include "platform/foundation/NotificationCenter.h"
#include "sharing/http/Reachability.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <arpa/inet.h>

#include <cstdio>
#include <list>

namespace {

// How long the monitors may take to reach the expected state after one step.
constexpr int catchUpMilliseconds = 30000;

struct WatchedMonitor {
    std::unique_ptr<Reachability> monitor;
    NetworkReachabilityFlags flagsWhenNotified = 0;
    int notifications = 0;
    ObserverToken observer;
};

std::unique_ptr<Reachability> addressMonitor(const char* dottedAddress)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, dottedAddress, &address.sin_addr);
    return Reachability::reachabilityWithAddress(address);
}

bool watch(WatchedMonitor& watched)
{
    watched.flagsWhenNotified = watched.monitor->reachabilityFlags();
    watched.observer = NotificationCenter::defaultCenter().addObserver(
        Reachability::changedNotification, watched.monitor.get(), [&watched](const Notification&) {
            ++watched.notifications;
            watched.flagsWhenNotified = watched.monitor->reachabilityFlags();
        });
    return watched.monitor->startNotifier();
}

// Every monitor has told of the flags it has now.
bool caughtUp(const std::list<WatchedMonitor>& monitors)
{
    for (const auto& watched : monitors) {
        if (watched.flagsWhenNotified != watched.monitor->reachabilityFlags())
            return false;
    }
    return true;
}

QString stateOf(const std::list<WatchedMonitor>& monitors)
{
    QStringList parts;
    for (const auto& watched : monitors)
        parts << QStringLiteral("%1=%2/%3")
                     .arg(watched.monitor->key())
                     .arg(watched.monitor->currentReachabilityStatus())
                     .arg(watched.notifications);
    return parts.join(' ');
}

void printStateOnceSettled(const std::list<WatchedMonitor>& monitors, const QString& expected)
{
    const bool settled = QTest::qWaitFor(
        [&] { return caughtUp(monitors) && stateOf(monitors) == expected; }, catchUpMilliseconds);
    if (!settled)
        std::fprintf(stderr, "the monitors did not come to: %s\n", qPrintable(expected));
    std::printf("%s\n", qPrintable(stateOf(monitors)));
    std::fflush(stdout);
}

// ip lives in the administrator's folders, which a user's PATH may leave out.
QString ipProgram()
{
    const QString onPath = QStandardPaths::findExecutable("ip");
    return onPath.isEmpty() ? QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin"}) : onPath;
}

bool runIp(const QString& program, const QString& commandLine)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, commandLine.split(' ', Qt::SkipEmptyParts));
    if (process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    const QString reason =
        process.exitStatus() == QProcess::NormalExit && process.error() == QProcess::UnknownError
            ? QStringLiteral("exit status %1").arg(process.exitCode())
            : process.errorString();
    std::fprintf(stderr, "ip %s failed: %s\n", qPrintable(commandLine), qPrintable(reason));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString ip = ipProgram();
    if (ip.isEmpty()) {
        std::fprintf(stderr, "ip (iproute2) is not installed\n");
        return 2;
    }
    std::list<WatchedMonitor> monitors;
    monitors.emplace_back().monitor = addressMonitor("10.9.8.7");
    monitors.emplace_back().monitor = Reachability::reachabilityForInternetConnection();
    monitors.emplace_back().monitor = Reachability::reachabilityForLocalWiFi();
    monitors.emplace_back().monitor = Reachability::reachabilityWithHostName("localhost");
    for (auto& watched : monitors) {
        if (!watch(watched)) {
            std::fprintf(stderr, "the notifier of %s did not start\n",
                         qPrintable(watched.monitor->key()));
            return 3;
        }
    }
    const QStringList arguments = application.arguments().mid(1);
    printStateOnceSettled(monitors, arguments.value(0));
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (!runIp(ip, arguments[i]))
            return 2;
        printStateOnceSettled(monitors, arguments[i + 1]);
    }
    return 0;
}
