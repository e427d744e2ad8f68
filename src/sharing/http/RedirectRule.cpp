// RedirectRule: ports are compared with the scheme's default filled in, so that "https://a/" and
// "https://a:443/" are one origin.
#include "sharing/http/RedirectRule.h"

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

RedirectRule::Kind RedirectRule::kindFor(int status, bool useRFC2616Behaviour)
{
    // Any other status, including 304 and 308, is not treated as a redirect.
    if (status != 301 && status != 302 && status != 303 && status != 307)
        return Kind::None;
    // 307 always repeats the request. With RFC 2616 behaviour, 301 and 302 repeat it too. A 303
    // always switches to GET.
    if (status == 307 || (useRFC2616Behaviour && status != 303))
        return Kind::RepeatRequest;
    return Kind::SwitchToGet;
}

RedirectRule::Target RedirectRule::checkTarget(const QUrl& from, const QUrl& to)
{
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    // The target must be http or https and must have a host. The scheme of from does not matter
    // for this test, and relative or ftp targets are not followed.
    if (!isWebScheme(toScheme) || to.host().isEmpty())
        return Target::NotFollowed;
    // Only the step from https down to http is refused. The step from http up to https is
    // followed.
    if (fromScheme == QLatin1String("https") && toScheme == QLatin1String("http"))
        return Target::Insecure;
    return Target::Follow;
}

bool RedirectRule::sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(a) == effectivePort(b);
}

int RedirectRule::effectivePort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                           : 80);
}
