// SystemNetworkReachability: "reachable" as a default route would make it, connected to a site
// or to the internet; a machine with only loopback or link-local addresses is not.
#include "platform/foundation/SystemNetworkReachability.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {

// Rejects null, loopback and link-local addresses (169.254.x.x, fe80::), which do not reach beyond
// the local link.
bool isUsableAddress(const QNetworkAddressEntry& entry)
{
    const QHostAddress address = entry.ip();
    return !address.isNull() && !address.isLoopback() && !address.isLinkLocal();
}

} // namespace

bool SystemNetworkReachability::isReachable() const
{
    // The backend is loaded on the first call. If loading fails, instance() stays null and the
    // interface scan alone decides.
    if (QNetworkInformation::instance() == nullptr)
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (const auto* information = QNetworkInformation::instance()) {
        // Online and Site count as reachable, Disconnected and Local do not, and Unknown falls
        // through to the interface scan.
        switch (information->reachability()) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site:
            return true;
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
            return false;
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
    }
    return hasActiveInterface();
}

bool SystemNetworkReachability::hasActiveInterface()
{
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // An interface counts only if it is not loopback, is up and is running; it then also needs
        // one usable address.
        if (flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const auto entries = interface.addressEntries();
        if (std::any_of(entries.begin(), entries.end(), isUsableAddress))
            return true;
    }
    return false;
}
