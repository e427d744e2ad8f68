// Header fields and the request head as our writer puts them on the wire.
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequestMessage.h"
#include "platform/net/Socks5Handshake.h"

#include <gtest/gtest.h>

namespace {

// Names match without regard to case, so "set-cookie" joins the field first spelled "Set-Cookie"
// and only two fields remain. value() joins repeated values with ", ". lines() keeps each value on
// its own, which matters for Set-Cookie, whose values may contain commas.
TEST(HttpMessageTest, FieldsIgnoreCaseKeepTheFirstSpellingAndJoinRepeats)
{
    HttpHeaders headers;
    headers.append("Set-Cookie", "a=1");
    headers.append("Content-Type", "text/plain");
    headers.append("set-cookie", "b=2; Path=/");
    // set() on a name that is already present replaces that field's value where it stands. It
    // neither appends a second field nor takes the new lowercase spelling, as the checks below
    // show.
    headers.set("content-type", "application/json");
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.fields()[0].name, "Set-Cookie");
    EXPECT_EQ(headers.value("SET-COOKIE"), "a=1, b=2; Path=/");
    EXPECT_EQ(headers.lines("Set-Cookie"), (QStringList{"a=1", "b=2; Path=/"}));
    EXPECT_EQ(headers.fields()[1].name, "Content-Type") << "set keeps the place and first spelling";
    EXPECT_EQ(headers.value("Content-Type"), "application/json");
    headers.remove("CONTENT-TYPE");
    EXPECT_FALSE(headers.contains("content-type"));
    // A name that is absent reads as an empty string rather than failing.
    EXPECT_EQ(headers.value("missing"), "");

    // Each case pairs a header with whether setHeader accepts it. The refused cases are a space in
    // the name, CR LF in the value (which would start another header line on the wire), a NUL
    // character, an empty name and a colon in the name.
    struct Case {
        QString name, value;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{{"X-Ok", "fine value", true},
                                           {"Bad Name", "v", false},
                                           {"X-Split", "a\r\nInjected: 1", false},
                                           {"X-Nul", QString("a") + QChar(0), false},
                                           {"", "v", false},
                                           {"X-Colon:", "v", false}}) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case gets a new message, so a header accepted in one case cannot make contains()
        // true in a later one.
        HttpRequestMessage message("GET", QUrl("http://example.org/"));
        EXPECT_EQ(message.setHeader(c.name, c.value), c.accepted);
        // A refused header must leave nothing behind, not merely report false.
        EXPECT_EQ(message.headers().contains(c.name), c.accepted);
    }
}

// X-B is set before X-A in every case. The expected heads therefore show the caller's order rather
// than a sorted one, always after a generated Host line. The fragment is dropped and the query
// keeps its encoding (%20 stays %20). An empty path becomes "/". Port 8080 appears in Host, but
// 443 on https does not. The absolute form omits the user info and fragment. An IPv6 host keeps
// its brackets.
TEST(HttpMessageTest, TheHeadStartsWithHostAndKeepsTheCallersOrder)
{
    struct Case {
        const char* name;
        QString method;
        QUrl url;
        bool absoluteForm;
        std::optional<std::uint64_t> bodyLength;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"plain GET", "GET", QUrl("http://example.org/a/b?q=1&r=%20#frag"), false, std::nullopt,
         "GET /a/b?q=1&r=%20 HTTP/1.1\r\nHost: example.org\r\nX-B: 2\r\nX-A: 1\r\n\r\n"},
        {"empty path, other port", "GET", QUrl("http://example.org:8080"), false, std::nullopt,
         "GET / HTTP/1.1\r\nHost: example.org:8080\r\nX-B: 2\r\nX-A: 1\r\n\r\n"},
        {"absolute form through a proxy", "GET", QUrl("http://user:pw@example.org/a#f"), true,
         std::nullopt,
         "GET http://example.org/a HTTP/1.1\r\nHost: example.org\r\nX-B: 2\r\nX-A: 1\r\n\r\n"},
        {"body announced", "POST", QUrl("https://example.org:443/up"), false, 12,
         "POST /up HTTP/1.1\r\nHost: example.org\r\nX-B: 2\r\nX-A: 1\r\nContent-Length: "
         "12\r\n\r\n"},
        {"IPv6 host", "GET", QUrl("http://[::1]:81/"), false, std::nullopt,
         "GET / HTTP/1.1\r\nHost: [::1]:81\r\nX-B: 2\r\nX-A: 1\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestMessage message(c.method, c.url);
        message.setHeader("X-B", "2");
        message.setHeader("X-A", "1");
        // When the second argument has a value, serialiseHead appends "Content-Length: <n>" after
        // the caller's fields. With std::nullopt it writes no length.
        EXPECT_EQ(message.serialiseHead(c.absoluteForm, c.bodyLength), c.expected);
    }

    // The third constructor argument set to true yields "HTTP/1.0" in the request line. The
    // caller's lowercase "host" takes the place of the generated Host and is written first as
    // "Host". The caller's Content-Length of 999 is dropped in favour of the 3 passed to
    // serialiseHead.
    HttpRequestMessage own("PUT", QUrl("http://example.org/"), true);
    own.setHeader("Content-Length", "999");
    own.setHeader("host", "other.example");
    EXPECT_EQ(own.serialiseHead(false, 3),
              "PUT / HTTP/1.0\r\nHost: other.example\r\nContent-Length: 3\r\n\r\n")
        << "a caller's Host is used; the length is the body's own";
    // Only http-like schemes and methods without spaces make a valid message: ftp and "G E T" are
    // both refused.
    EXPECT_FALSE(HttpRequestMessage("GET", QUrl("ftp://example.org/")).isValid());
    EXPECT_FALSE(HttpRequestMessage("G E T", QUrl("http://example.org/")).isValid());
}

// Each request is SOCKS5 version 5, command 1 (connect), reserved 0, then an address type: 1 for
// IPv4 with four bytes, 3 for a name with a length byte, 4 for IPv6 with sixteen bytes. The port
// follows big-endian, so 8080 gives 0x1f 0x90 and 443 gives 1 0xbb.
TEST(HttpMessageTest, SocksConnectRequestsNameTheTargetByAddressOrName)
{
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(Socks5Handshake::connectRequest("127.0.0.1", 8080),
              (Bytes{5, 1, 0, 1, 127, 0, 0, 1, 0x1f, 0x90}));
    EXPECT_EQ(Socks5Handshake::connectRequest("ab.c", 443),
              (Bytes{5, 1, 0, 3, 4, 'a', 'b', '.', 'c', 1, 0xbb}));
    const Bytes v6 = Socks5Handshake::connectRequest("::1", 80);
    ASSERT_EQ(v6.size(), 4u + 16u + 2u);
    EXPECT_EQ(v6[3], 4);
    // For "::1" the address spans indices 4 to 19, and only its last byte, index 19, is 1.
    EXPECT_EQ(v6[19], 1);
}

} // namespace
