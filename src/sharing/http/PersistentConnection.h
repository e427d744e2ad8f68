#pragma once
// One kept-alive connection as the requests see it: what it was made for, which request uses it
// now, and until when it may be used again once idle. The key holds everything that makes two
// connections different: host, scheme and port, whether the server's certificate was checked,
// the proxy it goes through, and the identity it was authenticated as (a connection that carries
// an NTLM sign-in belongs to that user).
#include "platform/net/ProxySettings.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

struct PersistentConnection {
    using Clock = std::chrono::steady_clock;

    struct Key {
        QString host;
        QString scheme;
        int port = 0; // 0 when the URL names none
        bool validatesCertificate = true;
        ProxySettings proxy;
        QString identity;
        bool operator==(const Key& other) const = default;
    };

    std::uint64_t id = 0;
    Key key;
    std::optional<std::uint64_t> requestID; // absent while idle
    std::optional<Clock::time_point> expires;

    bool hasExpired(Clock::time_point now) const { return !expires || *expires <= now; }
};
