#pragma once
// The one Quorvel of a desktop session. The first Quorvel outside plug-in mode owns the name
// "org.quorvel.Quorvel" on the session bus and serves the desktop's application interface
// (org.freedesktop.Application: Activate, Open) at "/org/quorvel/Quorvel", so that a later launch
// hands its files, or the browser's sign-in address, to it instead of opening a second window
// (see LaunchHandover).
//
// Calls are answered at once; what they ask for is signalled on a later turn of the event loop,
// so that a request that runs a modal loop (the welcome window, a save question) never holds up
// the caller's answer. Only calls from the user's own processes are taken.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class RunningInstance : public QObject {
    Q_OBJECT
public:
    static inline const QString kServiceName = QStringLiteral("org.quorvel.Quorvel");
    static inline const QString kObjectPath = QStringLiteral("/org/quorvel/Quorvel");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Application");

    explicit RunningInstance(QObject* parent = nullptr);
    ~RunningInstance() override;

    // Serves the interface on bus, then takes the name. False, with nothing kept, when another
    // process owns the name or the bus refuses.
    bool claim(QDBusConnection bus);
    bool isClaimed() const { return bus_.has_value(); }

    // What the interface received (the adaptor calls them).
    void receiveActivate();
    void receiveOpen(const QStringList& uris);

signals:
    void activateRequested();
    void openRequested(const QStringList& uris);

private:
    std::optional<QDBusConnection> bus_;
};
