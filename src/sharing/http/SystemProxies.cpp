// SystemProxies: an auto-configuration script at a local path or file: URL is read from disk;
// one on a web server is fetched by a synchronous request of our own (which looks up its own
// proxies without a script, so the lookup cannot loop).
#include "sharing/http/SystemProxies.h"

#include "platform/foundation/Dispatch.h"
#include "sharing/http/QNHTTPRequest.h"

#include <QFile>
#include <QNetworkProxyFactory>
#include <QRegularExpression>

namespace {

// The lower-case name is tried first and the upper-case name second. An empty lower-case value
// counts as unset, so for "no_proxy" an empty value falls back to "NO_PROXY".
QString variable(const QProcessEnvironment& environment, const QString& name)
{
    const QString lower = environment.value(name);
    return lower.isEmpty() ? environment.value(name.toUpper()) : lower;
}

bool isReadable(const QUrl& pacURL)
{
    // A path without a scheme is read as a local file. The script counts as readable if the file
    // opens.
    if (pacURL.isLocalFile() || pacURL.scheme().isEmpty())
        return QFile(pacURL.isLocalFile() ? pacURL.toLocalFile() : pacURL.path())
            .open(QIODevice::ReadOnly);
    auto fetch = QNHTTPRequest::requestWithURL(pacURL);
    fetch->startSynchronous();
    // Any 2xx status counts as readable. For example, 204 / 100 = 2.
    return !fetch->error() && fetch->responseStatusCode() / 100 == 2;
}

// Whether host (and port) is covered by one entry of no_proxy.
bool entryCovers(QString entry, const QString& host, int port)
{
    // A trailing ":port" is split off only when the entry has exactly one colon and no ']'. This
    // keeps IPv6 literals whole. "example.org:8080" then covers only port 8080.
    const qsizetype colon = entry.lastIndexOf(':');
    if (colon > 0 && !entry.contains(']') && entry.count(':') == 1) {
        if (entry.mid(colon + 1).toInt() != port)
            return false;
        entry.truncate(colon);
    }
    if (entry.startsWith('.'))
        entry.remove(0, 1);
    // After any leading dot is dropped, "example.org" covers "example.org" and "a.example.org",
    // but not "badexample.org".
    return host == entry || host.endsWith('.' + entry);
}

} // namespace

void SystemProxies::lookUp(const QUrl& url, const QUrl& pacURL, std::function<void(Answer)> done)
{
    // Both the lookup and done run on the worker. The caller must move the answer to its own
    // thread if it needs that.
    Dispatch::global().async(
        [url, pacURL, done = std::move(done)] { done(proxiesForURL(url, pacURL)); });
}

SystemProxies::Answer SystemProxies::proxiesForURL(const QUrl& url, const QUrl& pacURL)
{
    // When a script is named, only the script decides. Neither the environment nor the desktop
    // settings is consulted.
    if (!pacURL.isEmpty())
        return fromAutoConfiguration(pacURL);
    // Any answer from the environment wins, even an empty list. Only an unset variable falls
    // through to the desktop settings.
    if (auto fromVariables = fromEnvironment(url, QProcessEnvironment::systemEnvironment()))
        return fromVariables;
    return fromDesktopSettings(url);
}

std::optional<QList<ProxySettings>>
SystemProxies::fromEnvironment(const QUrl& url, const QProcessEnvironment& environment)
{
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // HTTP_PROXY in capitals is left alone for plain http: CGI programs receive a client's Proxy
    // header under that name.
    QString value = secure ? variable(environment, QStringLiteral("https_proxy"))
                           : environment.value(QStringLiteral("http_proxy"));
    // all_proxy is the fallback for both schemes, in lower or upper case.
    if (value.isEmpty())
        value = variable(environment, QStringLiteral("all_proxy"));
    if (value.isEmpty())
        return std::nullopt;
    // A bypassed host gets an empty list, which means a direct connection.
    if (isBypassed(url, variable(environment, QStringLiteral("no_proxy"))))
        return QList<ProxySettings>{};
    const auto proxy = parseProxyAddress(value);
    // A value that cannot be parsed also gives an empty list, so the request goes direct instead
    // of consulting the desktop.
    return proxy ? QList<ProxySettings>{*proxy} : QList<ProxySettings>{};
}

std::optional<ProxySettings> SystemProxies::parseProxyAddress(const QString& value)
{
    const QString trimmed = value.trimmed();
    // A value without a scheme is read as http. "proxy:3128" becomes an http proxy on port 3128.
    const QUrl address =
        QUrl::fromUserInput(trimmed.contains(QLatin1String("://")) ? trimmed : "http://" + trimmed);
    const QString scheme = address.scheme().toLower();
    if (address.host().isEmpty())
        return std::nullopt;
    // "socks", "socks5" and "socks5h" all map to SOCKS, with default port 1080.
    if (scheme.startsWith(QLatin1String("socks")))
        return ProxySettings::socks(address.host(), quint16(address.port(1080)));
    if (scheme == QLatin1String("http"))
        return ProxySettings::http(address.host(), quint16(address.port(80)));
    // Any other scheme, https included, is not accepted as a proxy.
    return std::nullopt;
}

bool SystemProxies::isBypassed(const QUrl& url, const QString& noProxy)
{
    const QString host = url.host().toLower();
    const int port =
        url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    // Entries may be separated by commas, whitespace or both. Empty pieces are skipped.
    for (const QString& raw :
         noProxy.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        // The entry is lower-cased to match the host, which was lower-cased above.
        const QString entry = raw.toLower();
        if (entry == QLatin1String("*") || entryCovers(entry, host, port))
            return true;
    }
    return false;
}

SystemProxies::Answer SystemProxies::fromAutoConfiguration(const QUrl& pacURL)
{
    // An unreadable script gives an empty list, meaning direct. A readable one gives nothing, as
    // no script can be run.
    if (!isReadable(pacURL))
        return QList<ProxySettings>{};
    return std::nullopt;
}

QList<ProxySettings> SystemProxies::fromDesktopSettings(const QUrl& url)
{
    QList<ProxySettings> proxies;
    for (const QNetworkProxy& proxy :
         QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url))) {
        // The order Qt gives is kept. Every type other than HTTP and SOCKS5 becomes a direct
        // entry.
        if (proxy.type() == QNetworkProxy::HttpProxy)
            proxies.append(ProxySettings::http(proxy.hostName(), proxy.port()));
        else if (proxy.type() == QNetworkProxy::Socks5Proxy)
            proxies.append(ProxySettings::socks(proxy.hostName(), proxy.port()));
        else
            proxies.append(ProxySettings::direct());
    }
    return proxies;
}
