#pragma once
// A real server program run by a test: lighttpd (with TLS through its OpenSSL module), tinyproxy
// or microsocks, listening on free loopback ports with a configuration written for the test, its
// own files in a scratch folder, and stopped by its process id when the object goes. The
// system's services of the same programs are never used.
#include "support/TestData.h"
#include "support/net/TestCertificateAuthority.h"

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ExternalServer {
public:
    // lighttpd serving the files of root over HTTP on port() and, with an identity, HTTPS on
    // tlsPort(); with gzip, text and JSON files go gzip-encoded to clients that accept it. Null
    // when the program (or its gzip module) is missing or does not come up.
    static std::unique_ptr<ExternalServer> lighttpd(const std::filesystem::path& root,
                                                    const TestCertificateAuthority::Identity* tls = nullptr,
                                                    bool gzip = false);
    // tinyproxy, an HTTP proxy that also tunnels CONNECT to any port.
    static std::unique_ptr<ExternalServer> tinyproxy();
    // microsocks, a SOCKS5 proxy.
    static std::unique_ptr<ExternalServer> microsocks();

    ~ExternalServer();
    ExternalServer(const ExternalServer&) = delete;
    ExternalServer& operator=(const ExternalServer&) = delete;

    unsigned short port() const { return ports_.at(0); }
    unsigned short tlsPort() const { return ports_.at(1); }
    // What the program wrote, for a failing test's message.
    std::string log() const;

private:
    ExternalServer() = default;

    static std::unique_ptr<ExternalServer> launch(int portCount, const std::function<std::vector<std::string>(ExternalServer&)>& command);
    bool start(const std::vector<std::string>& arguments);
    bool waitUntilListening();
    void stop();

    ScratchDir folder_;
    std::vector<unsigned short> ports_;
    pid_t pid_ = -1;
};

} // namespace testsupport
