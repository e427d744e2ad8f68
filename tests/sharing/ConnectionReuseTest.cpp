// Whether an answer's connection is kept for the next request, and for how long.
#include "sharing/http/ConnectionReuse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ConnectionReuseTest, VersionConnectionAndKeepAliveDecide)
{
    using Headers = std::vector<std::pair<QString, QString>>;
    struct Case {
        const char* name;
        int minorVersion;
        Headers headers;
        bool reused;
        double seconds;
    };
    // The cases cover several rules. A Keep-Alive max of 5 refuses reuse while 6 allows it, the
    // timeout still being read. A close token in Connection, in any case and among other tokens,
    // refuses reuse, and the 60-second default applies even when Keep-Alive names 15. HTTP/1.0 is
    // reused only with an explicit Connection: Keep-Alive. The timeout falls back to 60 when
    // Keep-Alive gives none or gives a non-number.
    const std::vector<Case> cases{
        {"timeout 15, max 100", 1, {{"Keep-Alive", "timeout=15, max=100"}}, true, 15},
        {"max 6", 1, {{"Keep-Alive", "timeout=15, max=6"}}, true, 15},
        {"max 5", 1, {{"Keep-Alive", "timeout=15, max=5"}}, false, 15},
        {"Connection: close",
         1,
         {{"Connection", "close"}, {"Keep-Alive", "timeout=15, max=100"}},
         false,
         60},
        {"close among other tokens", 1, {{"Connection", "Upgrade, Close"}}, false, 60},
        {"HTTP/1.0 without keep-alive", 0, {}, false, 60},
        {"HTTP/1.0 with keep-alive",
         0,
         {{"Connection", "Keep-Alive"}, {"Keep-Alive", "timeout=4, max=50"}},
         true,
         4},
        {"no Keep-Alive header", 1, {}, true, 60},
        {"only a timeout: no limit on requests", 1, {{"Keep-Alive", "timeout=5"}}, true, 5},
        {"only a max: the request's own timeout", 1, {{"Keep-Alive", "max=100"}}, true, 60},
        {"numbers that are not", 1, {{"Keep-Alive", "timeout=soon, max=many"}}, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponseHead head;
        head.versionMinor = c.minorVersion;
        head.statusCode = 200;
        for (const auto& [name, value] : c.headers)
            head.headers.append(name, value);
        // 60 is the default timeout passed in, which is the result whenever the answer supplies no
        // usable timeout.
        const ConnectionReuse reuse = ConnectionReuse::forResponse(head, 60);
        EXPECT_EQ(reuse.canBeReused, c.reused);
        // The comparison is exact on a double; every expected value is a whole number.
        EXPECT_EQ(reuse.timeoutSeconds, c.seconds);
    }
}

} // namespace
