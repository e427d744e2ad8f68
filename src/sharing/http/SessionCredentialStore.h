#pragma once
// The credentials requests have used in this session, kept for the life of the process (or until
// the session is cleared) so that the next request to the same place presents them at once. A
// server store and a proxy store are shared by all requests. A server entry is for the URL it was
// used with and is found by that URL first, then by the same scheme, host and port (its origin):
// never across origins, so credentials of an https site never reach a plain http one. A proxy
// entry is for a proxy's host and port.
//
// Entries hold their credentials by pointer: storing removes an earlier entry holding the very
// same credentials (or equal ones for the same URL, so repeated requests do not pile up entries),
// and removing takes out the entry holding those credentials.
#include "platform/net/HTTPAuthentication.h"
#include "platform/net/HTTPCredentials.h"

#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SessionCredentialStore {
public:
    struct Entry {
        std::shared_ptr<const HTTPCredentials> credentials;
        QUrl url;     // server entries
        QString host; // proxy entries
        int port = 0; // proxy entries
        QString authenticationScheme;
        QString authenticationRealm; // empty when not known
        // The object the credentials were applied with, when there was one.
        std::shared_ptr<HTTPAuthentication> authentication;
    };

    static SessionCredentialStore& servers();
    static SessionCredentialStore& proxies();
    SessionCredentialStore() = default;

    // An entry without credentials is not kept.
    void store(const Entry& entry);
    void remove(const std::shared_ptr<const HTTPCredentials>& credentials);
    void clear();
    std::vector<Entry> entries() const;

    // The entry for a request to url: first one for that very URL, then one for its origin. Once
    // the request has had an answer (answered), an entry with a realm must be for realm.
    std::optional<Entry> findForURL(const QUrl& url, bool answered, const QString& realm) const;
    std::optional<Entry> findForProxy(const QString& host, int port) const;

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
