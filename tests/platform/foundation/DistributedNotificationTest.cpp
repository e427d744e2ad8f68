// Distributed notifications reach other programs as session-bus signals. Runs under the private
// bus that the test runner provides (dbus-run-session); skipped where there is no session bus.
#include "platform/foundation/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The recorder keeps the slot arguments in arrival order, which lets the test check both content
// and order.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    QStringList names;
    QStringList objects;
public slots:
    void posted(const QString& name, const QString& object)
    {
        names << name;
        objects << object;
    }
};

TEST(DistributedNotificationTest, PostsSignalsInOrderOnTheSessionBus)
{
    // The listener uses a connection of its own, named "listener", and that same name disconnects
    // it at the end.
    QDBusConnection listener =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "listener");
    if (!listener.isConnected())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    SignalRecorder recorder;
    // The empty service argument accepts the signal from any sender. The SLOT signature must match
    // posted(QString,QString) exactly or the connect fails.
    ASSERT_TRUE(listener.connect(
        {}, DistributedNotificationCenter::path, DistributedNotificationCenter::interface,
        DistributedNotificationCenter::kSignalName, &recorder, SLOT(posted(QString, QString))));

    EXPECT_TRUE(DistributedNotificationCenter::post("app_termination_cancel"));
    EXPECT_TRUE(DistributedNotificationCenter::post("app_termination_ok"));

    // Signals arrive through the event loop, so qWaitFor turns it until both have come, for up to
    // 3 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.names.size() == 2; }, 3000));
    EXPECT_EQ(recorder.names, (QStringList{"app_termination_cancel", "app_termination_ok"}));
    // A post given only a name carries an empty object string.
    EXPECT_EQ(recorder.objects, (QStringList{"", ""}));
    QDBusConnection::disconnectFromBus("listener");
}

} // namespace

#include "DistributedNotificationTest.moc"
