// Reachability notifications from the real kernel: a probe program runs in a network namespace
// of its own (made with `unshare -rn`, as an unprivileged user), changes that namespace's links,
// addresses and routes with `ip`, and reports after each step every monitor's status and how many
// notifications it posted. Skipped where user namespaces (or, for the routed case, veth pairs in
// them) are not allowed.
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Generous: every step waits on its own deadline inside the probe, which is told the state to wait
// for and prints what it saw.
constexpr int probeDeadlineMilliseconds = 120000;

struct Step {
    QString ipCommand; // empty for the state before any step
    QString expected;  // key=status/notifications of each monitor
};

struct Outcome {
    bool ran = false;
    QStringList lines;
    QString errors;
};

Outcome runInNamespace(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable("unshare"),
                  QStringList{"-rn", program} + arguments);
    Outcome outcome;
    outcome.ran = process.waitForFinished(probeDeadlineMilliseconds) &&
                  process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    outcome.lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    outcome.errors = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
    return outcome;
}

// The ip program, which may be outside a user's PATH.
QString ipProgram()
{
    const QString onPath = QStandardPaths::findExecutable("ip");
    return onPath.isEmpty() ? QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin"}) : onPath;
}

// Why the namespace (with what setUp needs in it) cannot be had here; empty when it can.
QString namespaceUnavailable(const QStringList& setUp)
{
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        return "unshare (util-linux) is not installed";
    const QString ip = ipProgram();
    if (ip.isEmpty())
        return "ip (iproute2) is not installed";
    const Outcome outcome = runInNamespace(ip, setUp);
    return outcome.ran
               ? QString()
               : "cannot " + setUp.join(' ') + " in a user namespace here: " + outcome.errors;
}

void runProbe(const std::vector<Step>& steps)
{
    QStringList arguments;
    for (const Step& step : steps) {
        if (!step.ipCommand.isEmpty())
            arguments << step.ipCommand;
        arguments << step.expected;
    }
    const Outcome outcome = runInNamespace(QUORVEL_REACHABILITY_PROBE, arguments);
    EXPECT_TRUE(outcome.ran) << outcome.errors.toStdString();
    ASSERT_EQ(outcome.lines.size(), static_cast<qsizetype>(steps.size()))
        << outcome.lines.join('\n').toStdString();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].ipCommand.isEmpty() ? "before any step"
                                                  : "after ip " + steps[i].ipCommand.toStdString());
        EXPECT_EQ(outcome.lines[static_cast<qsizetype>(i)].toStdString(),
                  steps[i].expected.toStdString());
    }
}

TEST(ReachabilityNamespaceTest, AnAddressOnLoopbackMakesItsNetworkReachable)
{
    if (const QString why = namespaceUnavailable({"link", "show"}); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    runProbe({
        {"", "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=0/0"},
        {"link set lo up",
         "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
        {"addr add 10.9.8.1/24 dev lo",
         "10.9.8.7=1/1 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
    });
}

TEST(ReachabilityNamespaceTest, RoutesThroughAGatewayAndOnTheLinkAreTold)
{
    if (const QString why =
            namespaceUnavailable({"link", "add", "v0", "type", "veth", "peer", "name", "v1"});
        !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    runProbe({
        {"", "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=0/0"},
        {"link set lo up",
         "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
        {"link add v0 type veth peer name v1",
         "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
        {"link set v1 up",
         "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
        {"link set v0 up",
         "10.9.8.7=0/0 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
        {"addr add 10.9.8.1/24 dev v0",
         "10.9.8.7=1/1 InternetConnection=0/0 LocalWiFiConnection=0/0 localhost=1/1"},
        // The link-local network now has a route, but through the gateway: not reached on the link.
        {"route add default via 10.9.8.254",
         "10.9.8.7=1/1 InternetConnection=1/1 LocalWiFiConnection=0/1 localhost=1/1"},
        {"route add 169.254.0.0/16 dev v0",
         "10.9.8.7=1/1 InternetConnection=1/1 LocalWiFiConnection=2/2 localhost=1/1"},
        {"link set v0 down",
         "10.9.8.7=0/2 InternetConnection=0/2 LocalWiFiConnection=0/3 localhost=1/1"},
    });
}

} // namespace
