#pragma once
// What the scripted server does with one request: the bytes of its answer and how they go out.
// Made by one of the factories, then adjusted:
//
//   ServerScript::respond(200, "hello")                       // Content-Length answer, kept alive
//   ServerScript::respond(200, "hello").after(50ms)           // answers after a pause
//   ServerScript::chunked(200, {"he", "llo"}, {{"X-Sum", "5"}})
//   ServerScript::respond(200, big).trickle(1024, 10ms)       // a piece every 10 ms
//   ServerScript::respond(200, "hello").cutAfterHeaders()     // closes after the head
//   ServerScript::raw("HTTP/1.0 200 OK\r\n\r\nuntil close").thenClose()
//   ServerScript::silence(5s)                                 // says nothing, then closes
//
// Every wait is bounded, so a script always ends.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ServerScript {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    enum class Ending { KeepAlive, Close, HalfClose };

    // An answer with Content-Length.
    static ServerScript respond(int status, std::string body = {}, Headers headers = {});
    // A chunked answer with the given pieces and trailer fields.
    static ServerScript chunked(int status, const std::vector<std::string>& pieces,
                                const Headers& trailers = {}, Headers headers = {});
    // An answer whose body is gzip-encoded, with Content-Encoding: gzip.
    static ServerScript gzipped(int status, const std::string& body, Headers headers = {});
    // Exactly these bytes (an HTTP/1.0 answer, broken headers, a bad gzip body).
    static ServerScript raw(std::string bytes);
    static ServerScript closeBeforeAnswering();
    // No answer at all; the connection is closed when the bound has passed.
    static ServerScript silence(std::chrono::milliseconds bound);
    // Answers a CONNECT with 200 and relays bytes both ways to the target.
    static ServerScript relay();

    ServerScript& after(std::chrono::milliseconds delay);
    ServerScript& trickle(std::size_t pieceSize, std::chrono::milliseconds interval);
    ServerScript& cutAfterHeaders();
    ServerScript& cutAfter(std::size_t bytes);
    ServerScript& thenClose();
    // Shuts down the sending side after the answer, as a body that ends at the close needs.
    ServerScript& thenHalfClose();
    // After the answer, closes the connection when no new request comes within idle.
    ServerScript& closeWhenIdleFor(std::chrono::milliseconds idle);

    const std::string& bytes() const { return bytes_; }
    std::chrono::milliseconds delay() const { return delay_; }
    std::size_t pieceSize() const { return pieceSize_; }
    std::chrono::milliseconds interval() const { return interval_; }
    Ending ending() const { return ending_; }
    std::optional<std::chrono::milliseconds> idleLimit() const { return idleLimit_; }
    std::optional<std::chrono::milliseconds> silenceBound() const { return silence_; }
    bool relays() const { return relay_; }

    // "HTTP/1.1 <status> <reason>\r\n" with the headers, without the empty line.
    static std::string statusAndHeaders(int status, const Headers& headers);
    static std::string gzip(const std::string& bytes);

private:
    std::string bytes_;
    std::chrono::milliseconds delay_{0};
    std::size_t pieceSize_ = 0;
    std::chrono::milliseconds interval_{0};
    Ending ending_ = Ending::KeepAlive;
    std::optional<std::chrono::milliseconds> idleLimit_;
    std::optional<std::chrono::milliseconds> silence_;
    bool relay_ = false;
};

} // namespace testsupport
