// ExternalServer: free ports are found by binding port 0 and letting it go; should another
// process take one meanwhile, the server fails to come up and is started again on new ports.
#include "support/net/ExternalServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

// Passed to posix_spawn so the server inherits the test process's environment.
extern char** environ;

namespace testsupport {
namespace {

// launch tries this many times, each with fresh ports, before returning null.
constexpr int startAttempts = 3;
// How long waitUntilListening polls for all ports to accept before it stops the process.
constexpr auto startDeadline = std::chrono::seconds(15);
// After SIGTERM, stop waits this long before sending SIGKILL.
constexpr auto stopDeadline = std::chrono::seconds(5);

sockaddr_in loopback(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding port 0 lets the kernel pick an unused loopback port, which getsockname reads back before
// the socket is closed; the port is free only at that moment, hence the retries in launch.
unsigned short freePort()
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(descriptor);
    return ntohs(address.sin_port);
}

// A completed connect means something listens on the port; the connection is closed at once.
bool accepts(unsigned short port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool connected =
        ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(descriptor);
    return connected;
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

bool programExists(const std::string& path)
{
    // Checks the program is executable, so the factories return null before any ports are picked.
    return ::access(path.c_str(), X_OK) == 0;
}

// Writes lighttpd's mod_auth block with one auth.require entry per area, all sharing the realm and
// htdigest file; areas /a (basic) and /b (digest, "SHA-256") give ("/a" => (... "basic" ...), "/b"
// => (... "digest" ..., "algorithm" => "SHA-256")).
void writeAuthenticationConfig(std::ostream& config, const ExternalServer::LighttpdOptions& options)
{
    config << "server.modules += (\"mod_auth\", \"mod_authn_file\")\n"
           << "auth.backend = \"htdigest\"\n"
           << "auth.backend.htdigest.userfile = \"" << options.htdigestFile.string() << "\"\n"
           << "auth.require = (";
    // Empty before the first entry and ", " after it, so entries are joined without a trailing
    // comma.
    const char* separator = "";
    for (const ExternalServer::ProtectedArea& area : options.protectedAreas) {
        config << separator << "\"" << area.path << "\" => (\"method\" => \"" << area.method
               << "\", \"realm\" => \"" << options.realm << "\", \"require\" => \"valid-user\"";
        if (!area.algorithms.empty())
            config << ", \"algorithm\" => \"" << area.algorithms << "\"";
        config << ")";
        separator = ", ";
    }
    config << ")\n";
}

} // namespace

std::unique_ptr<ExternalServer>
ExternalServer::launch(int portCount,
                       const std::function<std::vector<std::string>(ExternalServer&)>& command)
{
    // Each attempt builds a new server; a failed one goes out of scope, so its destructor stops
    // the process and removes its folder.
    for (int attempt = 0; attempt < startAttempts; ++attempt) {
        std::unique_ptr<ExternalServer> server(new ExternalServer);
        // Ports are chosen before the command is built, because the command writes them into the
        // configuration.
        for (int i = 0; i < portCount; ++i)
            server->ports_.push_back(freePort());
        // start can succeed while the program exits at once, for example when a port was taken
        // meanwhile; waitUntilListening reports that and the loop tries again.
        if (server->start(command(*server)) && server->waitUntilListening())
            return server;
    }
    return nullptr;
}

std::unique_ptr<ExternalServer> ExternalServer::lighttpd(const std::filesystem::path& root,
                                                         const LighttpdOptions& options)
{
    const bool authenticates = !options.protectedAreas.empty();
    // Checks the program and the module files the requested features need, so a machine without
    // them gives null.
    if (!programExists("/usr/sbin/lighttpd") ||
        (options.gzip && !std::filesystem::exists("/usr/lib/lighttpd/mod_deflate.so")) ||
        (authenticates && !std::filesystem::exists("/usr/lib/lighttpd/mod_authn_file.so")))
        return nullptr;
    const TestCertificateAuthority::Identity* tls = options.tls;
    const bool gzip = options.gzip;
    // With TLS two ports: port() for HTTP, tlsPort() for HTTPS. launch calls the lambda before
    // returning, so capturing by reference holds.
    return launch(tls ? 2 : 1, [&](ExternalServer& server) {
        std::ostringstream config;
        // The error log and pid file go into the server's scratch folder, removed with it.
        config << "server.document-root = \"" << root.string() << "\"\n"
               << "server.bind = \"127.0.0.1\"\n"
               << "server.port = " << server.port() << "\n"
               << "server.errorlog = \"" << server.folder_.file("error.log").string() << "\"\n"
               << "server.pid-file = \"" << server.folder_.file("lighttpd.pid").string() << "\"\n"
               << "server.max-keep-alive-idle = 30\n"
               << "mimetype.assign = (\".txt\" => \"text/plain\", \".json\" => "
                  "\"application/json\")\n";
        if (gzip) {
            config << "server.modules += (\"mod_deflate\")\n"
                   << "deflate.mimetypes = (\"text/plain\", \"application/json\")\n"
                   << "deflate.allowed-encodings = (\"gzip\")\n";
        }
        if (authenticates)
            writeAuthenticationConfig(config, options);
        // Adds a second listener on tlsPort() with TLS, using the identity's combined PEM file.
        if (tls) {
            config << "server.modules += (\"mod_openssl\")\n"
                   << "$SERVER[\"socket\"] == \"127.0.0.1:" << server.tlsPort() << "\" {\n"
                   << "  ssl.engine = \"enable\"\n"
                   << "  ssl.pemfile = \"" << tls->combinedFile.string() << "\"\n}\n";
        }
        writeFile(server.folder_.file("lighttpd.conf"), config.str());
        // -D keeps lighttpd in the foreground, so pid_ is the server itself and stop() signals it
        // directly.
        return std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f",
                                        server.folder_.file("lighttpd.conf").string()};
    });
}

std::unique_ptr<ExternalServer> ExternalServer::tinyproxy(const std::string& user,
                                                          const std::string& password)
{
    if (!programExists("/usr/bin/tinyproxy"))
        return nullptr;
    return launch(1, [&](ExternalServer& server) {
        std::ostringstream config;
        config << "Port " << server.port() << "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
               << "PidFile \"" << server.folder_.file("tinyproxy.pid").string() << "\"\n";
        // Without a user the proxy asks for no credentials.
        if (!user.empty())
            config << "BasicAuth " << user << " " << password << "\n";
        writeFile(server.folder_.file("tinyproxy.conf"), config.str());
        // -d keeps tinyproxy in the foreground for the same reason as lighttpd's -D.
        return std::vector<std::string>{"/usr/bin/tinyproxy", "-d", "-c",
                                        server.folder_.file("tinyproxy.conf").string()};
    });
}

std::unique_ptr<ExternalServer> ExternalServer::microsocks()
{
    if (!programExists("/usr/bin/microsocks"))
        return nullptr;
    return launch(1, [](ExternalServer& server) {
        return std::vector<std::string>{"/usr/bin/microsocks", "-i", "127.0.0.1", "-p",
                                        std::to_string(server.port())};
    });
}

bool ExternalServer::start(const std::vector<std::string>& arguments)
{
    // argv points into arguments, which outlives the spawn; posix_spawn needs a null-terminated
    // array.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string logFile = folder_.file("output.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin reads /dev/null, stdout goes to output.log truncated on each start, and stderr is
    // duplicated onto it, so log() shows both.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int result = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves pid_ at -1, so stop() does nothing.
    if (result != 0)
        pid_ = -1;
    return result == 0;
}

bool ExternalServer::waitUntilListening()
{
    const auto deadline = std::chrono::steady_clock::now() + startDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A child that already exited is reaped here and reported as a failure so launch retries.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        // Every port must accept, so a TLS lighttpd counts as up only when both listeners are.
        if (std::all_of(ports_.begin(), ports_.end(), accepts))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Timed out: the process is stopped so the next attempt starts clean.
    stop();
    return false;
}

void ExternalServer::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + stopDeadline;
    int status = 0;
    // waitpid gives 0 while the child runs; any other result ends the wait.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // Past the deadline: SIGKILL and a blocking wait, so the child is reaped.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

ExternalServer::~ExternalServer()
{
    // The process is stopped before the members go, so ScratchDir then removes a folder nothing
    // writes to.
    stop();
}

std::string ExternalServer::log() const
{
    // Reads all of output.log; a missing file gives an empty string.
    std::ifstream file(folder_.file("output.log"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace testsupport
