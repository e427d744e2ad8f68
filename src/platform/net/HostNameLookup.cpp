// HostNameLookup: names are turned to their ASCII form first, so that a name in any script is
// asked as the name servers know it. The worker keeps the lookup alive while it runs.
#include "platform/net/HostNameLookup.h"

#include "platform/foundation/Dispatch.h"

#include <QUrl>

#include <netdb.h>
#include <netinet/in.h>

namespace {

// getaddrinfo's answer, freed when done with.
using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

} // namespace

std::shared_ptr<HostNameLookup> HostNameLookup::create(const QString& hostName)
{
    const QByteArray asciiName = QUrl::toAce(hostName);
    if (asciiName.isEmpty())
        return nullptr;
    return std::shared_ptr<HostNameLookup>(new HostNameLookup(asciiName));
}

void HostNameLookup::lookUp()
{
    std::lock_guard lock(mutex_);
    if (running_) {
        askedAgain_ = true;
        return;
    }
    running_ = true;
    Dispatch::global().async([self = shared_from_this()] { self->runLookups(); });
}

std::optional<HostNameLookup::Addresses> HostNameLookup::addresses() const
{
    std::lock_guard lock(mutex_);
    return addresses_;
}

void HostNameLookup::setAnswerHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    answerHandler_ = std::move(handler);
}

void HostNameLookup::runLookups()
{
    for (;;) {
        Addresses answer = resolve();
        std::lock_guard lock(mutex_);
        addresses_ = std::move(answer);
        if (answerHandler_)
            answerHandler_();
        if (!askedAgain_) {
            running_ = false;
            return;
        }
        askedAgain_ = false;
    }
}

HostNameLookup::Addresses HostNameLookup::resolve() const
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(asciiName_.constData(), nullptr, &hints, &found) != 0)
        return {};
    const AddressList list(found, &freeaddrinfo);
    Addresses addresses;
    for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next)
        addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    return addresses;
}
