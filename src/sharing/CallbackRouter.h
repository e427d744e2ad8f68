#pragma once
// Brings "quorvel:" addresses to the sharing panel waiting for them. A browser sign-in ends with
// the service sending the browser to "quorvel://callback?..."; the desktop starts the program with
// that address (its hidden desktop entry handles the scheme), and the running instance hands it
// to handleURL(). The panel registered last receives it, as only one sign-in can be on screen.
//
//   CallbackRouter::shared().registerReceiver(this);     // a CallbackReceiver
//   ...
//   CallbackRouter::shared().removeReceiver(this);
//
// Main thread only. Receivers are not owned; a destroyed one is never called.
#include "sharing/CallbackReceiver.h"

#include <QList>
#include <QString>

#include <optional>

class CallbackRouter {
public:
    // The scheme the program answers for, and the longest address it takes (in UTF-8 bytes):
    // a real callback is a few hundred bytes, anything far longer is not one.
    static inline const QString scheme = QStringLiteral("quorvel");
    static constexpr qsizetype maximumURLLength = 8 * 1024;

    static CallbackRouter& shared();

    // Makes receiver the one that gets the next addresses (moved to the end when already there).
    void registerReceiver(CallbackReceiver* receiver);
    void removeReceiver(CallbackReceiver* receiver);

    // Hands a "quorvel:" address to the last registered receiver still alive. False, with nothing
    // called, for an address that is too long, not valid, of another scheme, or that nobody waits
    // for. The entry point of addresses passed to the program at launch.
    bool handleURL(const QString& address);

    // The address as a callback, when it is one the router takes.
    static std::optional<QUrl> acceptableURL(const QString& address);

private:
    void dropDeparted();

    QList<DelegatePointer<CallbackReceiver>> receivers_;
};
