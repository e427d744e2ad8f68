#pragma once
// How a request follows a redirect. 301, 302 and 303 answers turn it into a plain GET without
// body; a 307 (or any of them but 303 when the request asks for RFC 2616 behaviour) repeats it as
// it was. Only http and https addresses are followed, and never from https down to http, which
// would send what was meant to be private in clear.
#include <QUrl>

class RedirectRule {
public:
    enum class Kind { None, RepeatRequest, SwitchToGet };
    enum class Target { Follow, NotFollowed, Insecure };

    RedirectRule() = delete;

    static Kind kindFor(int status, bool useRFC2616Behaviour);
    static Target checkTarget(const QUrl& from, const QUrl& to);
    // True when both URLs have the same scheme, host and port.
    static bool sameOrigin(const QUrl& a, const QUrl& b);
    // The URL's port, or its scheme's default (443 for https, else 80).
    static int effectivePort(const QUrl& url);
};
