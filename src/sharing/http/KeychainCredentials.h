#pragma once
// Credentials kept for good in the application's secret store (the desktop keyring), one entry per
// protection space: a server's scheme, host, port and realm, or a proxy's host, port and realm.
// The secret is a small JSON object {"user", "password", "domain"}; nothing of it goes into
// settings or files.
//
// The store is used on the main thread and answers there; each operation may be called from any
// thread and reports through its completion on the main thread. A store that fails counts as
// holding nothing.
#include "platform/foundation/SecretStore.h"
#include "platform/net/HTTPCredentials.h"

#include <QString>

#include <functional>
#include <optional>

class KeychainCredentials {
public:
    using ReadCompletion = std::function<void(std::optional<HTTPCredentials>)>;

    KeychainCredentials() = delete;

    // "http-credentials <scheme>://<host>:<port> <realm>" and "http-proxy-credentials
    // <host>:<port> <realm>"; host and scheme in lower case.
    static QString serverKey(const QString& host, int port, const QString& scheme,
                             const QString& realm);
    static QString proxyKey(const QString& host, int port, const QString& realm);

    static QString encode(const HTTPCredentials& credentials);
    // Nothing when the text is not such an object or names no user.
    static std::optional<HTTPCredentials> decode(const QString& secret);

    static void save(const QString& key, const HTTPCredentials& credentials,
                     SecretStore::WriteCompletion done = {});
    static void read(const QString& key, ReadCompletion done);
    static void remove(const QString& key, SecretStore::WriteCompletion done = {});
};
