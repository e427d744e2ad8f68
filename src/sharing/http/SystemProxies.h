#pragma once
// Which proxies a request goes through when it names none. The environment comes first
// (http_proxy or https_proxy by the URL's scheme, then all_proxy, with no_proxy listing hosts
// that go direct); without those, the desktop's settings as Qt reads them (including a proxy
// auto-configuration script, through libproxy). A request may name its own auto-configuration
// script instead: one that cannot be read means a direct connection; one that can is refused,
// since no script engine is built in.
//
// The answer may take a while (a script fetched from the network), so it is looked up on a
// worker thread.
#include "platform/net/ProxySettings.h"

#include <QList>
#include <QProcessEnvironment>
#include <QUrl>

#include <functional>
#include <optional>

class SystemProxies {
public:
    SystemProxies() = delete;

    // Proxies in order of preference (empty: direct); nothing when no list can be had.
    using Answer = std::optional<QList<ProxySettings>>;

    // Looks up on a worker of the global queues and hands the answer to done there.
    static void lookUp(const QUrl& url, const QUrl& pacURL, std::function<void(Answer)> done);
    static Answer proxiesForURL(const QUrl& url, const QUrl& pacURL);

    // The proxy the environment names for url; nothing when it names none for its scheme.
    static std::optional<QList<ProxySettings>>
    fromEnvironment(const QUrl& url, const QProcessEnvironment& environment);
    // A proxy variable's value: "host:port", "http://host:port", "socks5h://host:port"...
    static std::optional<ProxySettings> parseProxyAddress(const QString& value);
    // Whether no_proxy sends url's host direct: "*", or a list of names, domains (".example.org"
    // or "example.org", which cover the names below), addresses, each with an optional port.
    static bool isBypassed(const QUrl& url, const QString& noProxy);
    static Answer fromAutoConfiguration(const QUrl& pacURL);
    static QList<ProxySettings> fromDesktopSettings(const QUrl& url);
};
