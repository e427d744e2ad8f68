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
    // A folder under lighttpd's mod_auth: its method ("basic" or "digest") and, for digest, the
    // algorithms offered ("SHA-256|MD5"). Users and realms come from an htdigest file.
    struct ProtectedArea {
        std::string path;
        std::string method;
        std::string algorithms;
    };
    struct LighttpdOptions {
        // Also serves HTTPS on tlsPort() with this identity.
        const TestCertificateAuthority::Identity* tls = nullptr;
        // Text and JSON files go gzip-encoded to clients that accept it.
        bool gzip = false;
        std::filesystem::path htdigestFile{};
        std::string realm{};
        std::vector<ProtectedArea> protectedAreas{};
    };

    // lighttpd serving the files of root over HTTP on port(). Null when the program (or a module
    // it needs) is missing or does not come up.
    static std::unique_ptr<ExternalServer> lighttpd(const std::filesystem::path& root,
                                                    const LighttpdOptions& options);
    // tinyproxy, an HTTP proxy that also tunnels CONNECT to any port; with a user, only for that
    // user and password (Basic).
    static std::unique_ptr<ExternalServer> tinyproxy(const std::string& user = {},
                                                     const std::string& password = {});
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

    static std::unique_ptr<ExternalServer>
    launch(int portCount, const std::function<std::vector<std::string>(ExternalServer&)>& command);
    bool start(const std::vector<std::string>& arguments);
    bool waitUntilListening();
    void stop();

    ScratchDir folder_;
    std::vector<unsigned short> ports_;
    pid_t pid_ = -1;
};

} // namespace testsupport
