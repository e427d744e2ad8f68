// CallbackRouter: receivers are kept in registration order and pruned of departed ones at each
// change, so the last one alive is always at the end.
#include "sharing/CallbackRouter.h"

#include <optional>

CallbackRouter& CallbackRouter::shared()
{
    // A single router lives for the whole program.
    static CallbackRouter router;
    return router;
}

void CallbackRouter::dropDeparted()
{
    // Removes entries whose pointer no longer tests true, so a destroyed receiver is never called.
    receivers_.removeIf(
        [](const DelegatePointer<CallbackReceiver>& receiver) { return !receiver; });
}

void CallbackRouter::registerReceiver(CallbackReceiver* receiver)
{
    // Removing the receiver first moves an entry that is already there to the end instead of
    // adding a duplicate.
    removeReceiver(receiver);
    if (receiver)
        receivers_.append(receiver);
}

void CallbackRouter::removeReceiver(CallbackReceiver* receiver)
{
    receivers_.removeIf([receiver](const DelegatePointer<CallbackReceiver>& held) {
        return held.get() == receiver;
    });
    dropDeparted();
}

std::optional<QUrl> CallbackRouter::acceptableURL(const QString& address)
{
    // The length is checked in UTF-8 bytes before parsing, so an address over 8192 bytes is never
    // parsed.
    if (address.toUtf8().size() > maximumURLLength)
        return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url;
}

bool CallbackRouter::handleURL(const QString& address)
{
    const std::optional<QUrl> url = acceptableURL(address);
    if (!url)
        return false;
    // Pruning first makes last() a live receiver.
    dropDeparted();
    if (receivers_.isEmpty())
        return false;
    receivers_.last().get()->handleIncomingURL(*url);
    return true;
}
