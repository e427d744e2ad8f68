#pragma once
// The desktop's application interface (org.freedesktop.Application) as the running Quorvel
// serves it: Activate raises the window, Open opens files and takes sign-in addresses. Calls from
// another user's process are refused (a session bus normally carries only the user's own). The
// requests go to the RunningInstance the adaptor belongs to.
#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QStringList>
#include <QVariantMap>

class RunningInstance;

class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit FreedesktopApplicationAdaptor(RunningInstance* instance);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);

private:
    // False, with an error answered, for a caller that is not one of the user's processes.
    bool isCallerTrusted();

    RunningInstance& instance_;
};
