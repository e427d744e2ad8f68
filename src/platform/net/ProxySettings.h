#pragma once
// The proxy a connection goes through: none, an HTTP proxy (the whole URL in the request line for
// http, a CONNECT tunnel for https) or a SOCKS5 proxy (the host name resolved by the proxy).
#include <QString>

struct ProxySettings {
    enum class Type { None, Http, Socks };

    Type type = Type::None;
    QString host;
    quint16 port = 0;

    static ProxySettings direct() { return {}; }
    static ProxySettings http(QString host, quint16 port)
    {
        return {Type::Http, std::move(host), port};
    }
    static ProxySettings socks(QString host, quint16 port)
    {
        return {Type::Socks, std::move(host), port};
    }

    bool isDirect() const { return type == Type::None; }
    bool operator==(const ProxySettings& other) const = default;
};
