// Cookies as servers set them: what a Set-Cookie line becomes, which lines are refused, which
// requests a cookie goes with, and how the shared storage orders and replaces them.
#include "platform/net/CookieJar.h"

#include <gtest/gtest.h>

namespace {

// A fixed instant, so Max-Age gives a known expiry and no result depends on the clock.
const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

TEST(CookieTest, SetCookieLinesBecomeCookiesOrAreRefused)
{
    struct Case {
        const char* line;
        const char* url;
        bool accepted;
        QString domain, path;
        // Defaults for accepted cases: host-only, not secure, and no expiry, which makes a session
        // cookie.
        bool hostOnly = true, secure = false;
        QDateTime expires = {};
    };
    // The first line has no Path, so the cookie takes the request path up to its last slash: /a/b
    // gives /a. A leading dot is dropped, the domain is lower-cased, and the cookie is then no
    // longer host-only. When Max-Age and Expires both appear, Max-Age wins: now plus 60 seconds. A
    // Path without a leading slash is ignored, so /x/y gives /x. The refused lines cover a domain
    // that does not cover the host, a bare top-level domain, a domain on an IP-address host,
    // Secure over plain http, and lines with no name.
    const std::vector<Case> cases{
        {"id=42", "http://www.example.org/a/b", true, "www.example.org", "/a"},
        {"id=42; Domain=.Example.org; Path=/; Secure; HttpOnly", "https://www.example.org/", true,
         "example.org", "/", false, true},
        {"id=42; Max-Age=60; Expires=Wed, 21 Oct 2015 07:28:00 GMT", "http://example.org/", true,
         "example.org", "/", true, false, now.addSecs(60)},
        {"id=42; Expires=Wed, 21-Oct-2037 07:28:00 GMT", "http://example.org/", true, "example.org",
         "/", true, false, QDateTime(QDate(2037, 10, 21), QTime(7, 28), Qt::UTC)},
        {"id=42; Path=relative", "http://example.org/x/y", true, "example.org", "/x"},
        {"id=42; Domain=other.org", "http://example.org/", false, "", ""},
        {"id=42; Domain=org", "http://example.org/", false, "", ""},
        {"id=42; Domain=0.1", "http://127.0.0.1/", false, "", ""},
        {"id=42; Secure", "http://example.org/", false, "", ""},
        {"no equals sign", "http://example.org/", false, "", ""},
        {"=nameless", "http://example.org/", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto cookie = Cookie::fromSetCookie(c.line, QUrl(c.url), now);
        // ASSERT stops a wrongly accepted or refused line before its fields are read.
        ASSERT_EQ(cookie.has_value(), c.accepted);
        if (!cookie)
            continue;
        EXPECT_EQ(cookie->name(), "id");
        EXPECT_EQ(cookie->value(), "42");
        EXPECT_EQ(cookie->domain(), c.domain);
        EXPECT_EQ(cookie->path(), c.path);
        EXPECT_EQ(cookie->isHostOnly(), c.hostOnly);
        EXPECT_EQ(cookie->isSecure(), c.secure);
        EXPECT_EQ(cookie->expiresDate(), c.expires);
    }
}

TEST(CookieTest, DatesAreReadInTheirUsualShapes)
{
    const QDateTime expected(QDate(2015, 10, 21), QTime(7, 28, 0), Qt::UTC);
    // Four shapes: weekday, comma and spaces; a full weekday with dashes and a two-digit year; the
    // asctime order with no zone; and a lower-case month with no weekday or zone.
    for (const char* text : {"Wed, 21 Oct 2015 07:28:00 GMT", "Wednesday, 21-Oct-15 07:28:00 GMT",
                             "Wed Oct 21 07:28:00 2015", "21 oct 2015 07:28:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Cookie::parseDate(text), expected);
    }
    for (const char* text :
         {"", "tomorrow", "Wed, 32 Oct 2015 07:28:00 GMT", "Wed, 21 Oct 2015 25:00:00 GMT"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Cookie::parseDate(text).isValid());
    }
}

TEST(CookieTest, TheJarSendsMatchingCookiesLongestPathFirst)
{
    CookieJar jar;
    const QUrl site("https://www.example.org/photos/2026/");
    // Each cookie is stamped as created minutesAgo minutes before now, so the order among cookies
    // with equal paths is known.
    const auto set = [&](const char* line, const char* url, int minutesAgo) {
        auto cookie = Cookie::fromSetCookie(line, QUrl(url), now);
        ASSERT_TRUE(cookie);
        cookie->setCreationDate(now.addSecs(-60 * minutesAgo));
        jar.setCookie(*cookie, now);
    };
    set("root=1; Path=/", "https://www.example.org/", 5);
    set("deep=2; Path=/photos", "https://www.example.org/", 1);
    set("older=3; Path=/", "https://www.example.org/", 10);
    set("domain=4; Domain=example.org; Path=/", "https://www.example.org/", 2);
    set("other=5; Path=/videos", "https://www.example.org/", 1);
    set("host=6", "https://example.org/", 1);
    set("secure=7; Secure; Path=/", "https://www.example.org/", 1);
    set("gone=8; Max-Age=0", "https://www.example.org/", 1);

    QStringList names;
    for (const Cookie& cookie : jar.cookiesForURL(site, now))
        names.append(cookie.name());
    // deep has the longest path, /photos, and goes first. The rest share / and follow oldest
    // first: older (10 minutes), root (5), domain (2), secure (1). The path /videos keeps other
    // out, host-only example.org keeps host out, and Max-Age=0 keeps gone out.
    EXPECT_EQ(names, (QStringList{"deep", "older", "root", "domain", "secure"}));

    QStringList plain;
    for (const Cookie& cookie : jar.cookiesForURL(QUrl("http://www.example.org/photos"), now))
        plain.append(cookie.name());
    // Plain http drops the Secure cookie but keeps the others whose paths match /photos.
    EXPECT_FALSE(plain.contains("secure"));
    EXPECT_TRUE(plain.contains("deep"));

    set("root=changed; Path=/", "https://www.example.org/", 0);
    const auto cookies = jar.cookiesForURL(site, now);
    const auto root = std::find_if(cookies.begin(), cookies.end(),
                                   [](const Cookie& c) { return c.name() == "root"; });
    ASSERT_NE(root, cookies.end());
    EXPECT_EQ(root->value(), "changed");
    // The replacement is stamped 0 minutes ago but keeps the stamp of the cookie it replaced: 5
    // minutes, or 300 seconds, before now.
    EXPECT_EQ(root->creationDate(), now.addSecs(-300))
        << "a replaced cookie keeps its creation date";
    set("root=x; Path=/; Max-Age=-1", "https://www.example.org/", 0);
    // Seven cookies were stored before this line: root, deep, older, domain, other, host and
    // secure. The expired root removes the stored one and is not stored itself, which leaves 6 and
    // also shows that gone was never kept.
    EXPECT_EQ(jar.cookies().size(), 6) << "an expired cookie removes the one it replaces";
    // None of the remaining cookies was given Max-Age or Expires, so all still match a thousand
    // years on.
    EXPECT_FALSE(jar.cookiesForURL(site, now.addYears(1000)).isEmpty())
        << "session cookies do not expire";
}

TEST(CookieTest, PathsAndDomainsMatchOnBoundaries)
{
    struct Case {
        const char* requestPath;
        const char* cookiePath;
        bool matches;
    };
    // A prefix only matches on a path boundary: /photosx is not under /photos, while a cookie path
    // with a trailing slash still matches /photos/1.
    for (const Case& c : std::vector<Case>{{"/photos", "/photos", true},
                                           {"/photos/1", "/photos", true},
                                           {"/photos/1", "/photos/", true},
                                           {"/photosx", "/photos", false},
                                           {"/", "/photos", false}}) {
        SCOPED_TRACE(std::string(c.requestPath) + " " + c.cookiePath);
        EXPECT_EQ(Cookie::pathMatches(c.requestPath, c.cookiePath), c.matches);
    }
    // Domains match as suffixes only after a dot, and an IP address does not match a shorter tail
    // of itself.
    EXPECT_TRUE(Cookie::domainMatches("a.b.example.org", "example.org"));
    EXPECT_FALSE(Cookie::domainMatches("badexample.org", "example.org"));
    EXPECT_FALSE(Cookie::domainMatches("10.0.0.1", "0.0.1"));
}

} // namespace
