#pragma once
// A web server for tests, on 127.0.0.1 at a port of its own, plain or TLS, run by Asio on a thread
// of its own. It records every request (connection number, request line, headers as sent, body)
// and answers each with a script: per path, a queue of scripts taken in order, or a function of
// the request that later tests use for challenges, redirects and the like. A path with neither
// gets 404. It can also act as an HTTP proxy: requests in absolute form are answered by the
// script of their path, and a CONNECT to "host:port" with ServerScript::relay() is tunnelled.
//
//   ScriptedServer server;
//   server.enqueue("/upload", ServerScript::respond(200, "{}"));
//   ... a request to server.url("/upload") ...
//   ASSERT_TRUE(server.waitForRequests(1));
//   EXPECT_EQ(server.requests()[0].body, "photo bytes");
#include "support/net/RecordedRequest.h"
#include "support/net/ServerScript.h"
#include "support/net/TestCertificateAuthority.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedServer {
public:
    using Handler = std::function<ServerScript(const RecordedRequest& request)>;

    struct Options {
        // Serves TLS with this identity when set.
        const TestCertificateAuthority::Identity* tls = nullptr;
        // The longest wait for a request on an open connection, or for bytes of a relay.
        std::chrono::milliseconds idleBound{20000};
        // Reads request bodies slowly, a piece of this size per interval, when set.
        std::size_t bodyPieceSize = 0;
        std::chrono::milliseconds bodyPieceInterval{0};
    };

    ScriptedServer();
    explicit ScriptedServer(Options options);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    void enqueue(const std::string& path, ServerScript script);
    void on(const std::string& path, Handler handler);

    unsigned short port() const;
    // "http://127.0.0.1:<port><path>", or "https://localhost:<port><path>" for TLS.
    std::string url(const std::string& path = "/") const;

    std::vector<RecordedRequest> requests() const;
    int connectionCount() const;
    int closedConnectionCount() const;
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    bool
    waitForClosedConnections(int count,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // Closes every connection and joins the server's thread.
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testsupport
