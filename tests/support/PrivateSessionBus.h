#pragma once
// A session bus of a test's own: a dbus-daemon started for the test, ended with it, so that tests
// running side by side never see each other's names or calls. The test connects to it under as
// many names as it needs (one connection per role), and hands address() to the programs it starts.
//
//   testsupport::PrivateSessionBus bus;
//   ASSERT_TRUE(bus.isRunning());
//   QDBusConnection service = bus.connect("service");
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    // What DBUS_SESSION_BUS_ADDRESS is for the programs the test starts.
    const QString& address() const { return address_; }
    // A new connection to the bus; role names it within the test.
    QDBusConnection connect(const QString& role);

private:
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

} // namespace testsupport
