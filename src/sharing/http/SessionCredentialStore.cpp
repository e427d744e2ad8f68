// SessionCredentialStore: short lists searched in order.
#include "sharing/http/SessionCredentialStore.h"

#include "sharing/http/RedirectRule.h"

#include <algorithm>

namespace {

bool realmFits(const SessionCredentialStore::Entry& entry, bool answered, const QString& realm)
{
    // Before any answer, every entry fits. Afterwards, an entry with no known realm still fits any
    // realm.
    return !answered || entry.authenticationRealm.isEmpty() || entry.authenticationRealm == realm;
}

template <class Predicate>
std::optional<SessionCredentialStore::Entry>
firstMatching(const std::vector<SessionCredentialStore::Entry>& entries, Predicate matches)
{
    // The oldest match wins. store appends after removing duplicates, so the list stays in order
    // of last storing.
    const auto found = std::find_if(entries.begin(), entries.end(), matches);
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

} // namespace

SessionCredentialStore& SessionCredentialStore::servers()
{
    // Never destroyed: requests on the network thread may still use it while the process exits.
    static auto* store = new SessionCredentialStore;
    return *store;
}

SessionCredentialStore& SessionCredentialStore::proxies()
{
    // Never destroyed, for the same reason as servers().
    static auto* store = new SessionCredentialStore;
    return *store;
}

void SessionCredentialStore::store(const Entry& entry)
{
    // Only a null credentials pointer is refused.
    if (!entry.credentials)
        return;
    std::lock_guard lock(mutex_);
    // An earlier entry is removed either when it holds the same pointer, or when it holds equal
    // credentials for the same URL, host and port. This keeps at most one entry per pointer, which
    // remove relies on.
    std::erase_if(entries_, [&](const Entry& earlier) {
        return earlier.credentials == entry.credentials ||
               (earlier.url == entry.url && earlier.host == entry.host &&
                earlier.port == entry.port && *earlier.credentials == *entry.credentials);
    });
    entries_.push_back(entry);
}

void SessionCredentialStore::remove(const std::shared_ptr<const HTTPCredentials>& credentials)
{
    if (!credentials)
        return;
    std::lock_guard lock(mutex_);
    // Pointer identity is compared, not equality. Equal credentials held by a different pointer
    // stay stored.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.credentials == credentials;
    });
    if (found != entries_.end())
        entries_.erase(found);
}

void SessionCredentialStore::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::vector<SessionCredentialStore::Entry> SessionCredentialStore::entries() const
{
    std::lock_guard lock(mutex_);
    // A copy is returned under the lock, so callers can walk it while other threads store or
    // remove entries.
    return entries_;
}

std::optional<SessionCredentialStore::Entry>
SessionCredentialStore::findForURL(const QUrl& url, bool answered, const QString& realm) const
{
    std::lock_guard lock(mutex_);
    const auto fits = [&](const Entry& entry) { return realmFits(entry, answered, realm); };
    // An exact QUrl match takes precedence, even over an older entry for the same origin.
    if (auto entry =
            firstMatching(entries_, [&](const Entry& e) { return e.url == url && fits(e); }))
        return entry;
    return firstMatching(
        entries_, [&](const Entry& e) { return RedirectRule::sameOrigin(e.url, url) && fits(e); });
}

std::optional<SessionCredentialStore::Entry>
SessionCredentialStore::findForProxy(const QString& host, int port) const
{
    std::lock_guard lock(mutex_);
    // Proxy lookup checks host and port only, with no realm condition.
    return firstMatching(entries_,
                         [&](const Entry& e) { return e.host == host && e.port == port; });
}
