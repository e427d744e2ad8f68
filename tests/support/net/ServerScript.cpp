// ServerScript: answers are built as bytes up front; the server only paces and cuts them.
#include "support/net/ServerScript.h"

#include <zlib.h>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace testsupport {
namespace {

// Gives the reason text for the status line, and any status missing from the table gets the
// generic word "Status", so 418 yields "HTTP/1.1 418 Status".
std::string reasonPhrase(int status)
{
    static const std::map<int, std::string> reasons{{100, "Continue"},
                                                    {200, "OK"},
                                                    {201, "Created"},
                                                    {204, "No Content"},
                                                    {301, "Moved Permanently"},
                                                    {302, "Found"},
                                                    {303, "See Other"},
                                                    {307, "Temporary Redirect"},
                                                    {400, "Bad Request"},
                                                    {401, "Unauthorized"},
                                                    {403, "Forbidden"},
                                                    {404, "Not Found"},
                                                    {407, "Proxy Authentication Required"},
                                                    {500, "Internal Server Error"}};
    const auto it = reasons.find(status);
    return it == reasons.end() ? "Status" : it->second;
}

// Chunk sizes are written in lowercase hex without leading zeros, as chunked framing expects; a
// 26-byte piece gives "1a".
std::string hex(std::size_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%zx", value);
    return text;
}

} // namespace

// The head stops before the empty line, so respond and chunked can first add their own framing
// header and then append "\r\n" themselves.
std::string ServerScript::statusAndHeaders(int status, const Headers& headers)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    return head;
}

// A windowBits of 15 + 16 makes zlib write a gzip header and trailer instead of a zlib wrapper;
// the whole input is compressed in one Z_FINISH call into a buffer sized from deflateBound, then
// trimmed to total_out.
std::string ServerScript::gzip(const std::string& bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Content-Length is appended after the caller's headers and counts the body as given; "hello"
// gives "Content-Length: 5".
ServerScript ServerScript::respond(int status, std::string body, Headers headers)
{
    headers.emplace_back("Content-Length", std::to_string(body.size()));
    return raw(statusAndHeaders(status, headers) + "\r\n" + body);
}

ServerScript ServerScript::chunked(int status, const std::vector<std::string>& pieces,
                                   const Headers& trailers, Headers headers)
{
    // Each piece goes out as its hex size line, its bytes and CRLF, then a zero-size chunk, the
    // trailers and the empty line; {"he", "llo"} gives "2\r\nhe\r\n3\r\nllo\r\n0\r\n" and then the
    // trailer lines.
    headers.emplace_back("Transfer-Encoding", "chunked");
    std::string bytes = statusAndHeaders(status, headers) + "\r\n";
    for (const std::string& piece : pieces)
        bytes += hex(piece.size()) + "\r\n" + piece + "\r\n";
    bytes += "0\r\n";
    for (const auto& [name, value] : trailers)
        bytes += name + ": " + value + "\r\n";
    return raw(bytes + "\r\n");
}

ServerScript ServerScript::gzipped(int status, const std::string& body, Headers headers)
{
    // Because respond counts the bytes it is given, Content-Length here is the compressed length,
    // not the length of body.
    headers.emplace_back("Content-Encoding", "gzip");
    return respond(status, gzip(body), std::move(headers));
}

// Every factory ends here, so any field it does not set keeps its default: no delay, no trickle,
// keep-alive, no relay.
ServerScript ServerScript::raw(std::string bytes)
{
    ServerScript script;
    script.bytes_ = std::move(bytes);
    return script;
}

ServerScript ServerScript::closeBeforeAnswering()
{
    // No bytes and a Close ending: the connection is closed without any answer.
    return raw({}).thenClose();
}

ServerScript ServerScript::silence(std::chrono::milliseconds bound)
{
    // Same as closeBeforeAnswering, plus a bound that the server waits out before closing.
    ServerScript script = raw({}).thenClose();
    script.silence_ = bound;
    return script;
}

ServerScript ServerScript::relay()
{
    // Only the 200 head is stored as bytes; relay_ tells the server to tunnel bytes once that head
    // is sent.
    ServerScript script = raw("HTTP/1.1 200 Connection established\r\n\r\n");
    script.relay_ = true;
    return script;
}

ServerScript& ServerScript::after(std::chrono::milliseconds delay)
{
    // The modifiers overwrite earlier values and return *this, so calls chain and the last one
    // wins.
    delay_ = delay;
    return *this;
}

ServerScript& ServerScript::trickle(std::size_t pieceSize, std::chrono::milliseconds interval)
{
    pieceSize_ = pieceSize;
    interval_ = interval;
    return *this;
}

ServerScript& ServerScript::cutAfterHeaders()
{
    // Cuts just past the first empty line, keeping the head and dropping the body; without an
    // empty line all bytes are kept, but the ending still becomes Close.
    const auto end = bytes_.find("\r\n\r\n");
    return cutAfter(end == std::string::npos ? bytes_.size() : end + 4);
}

ServerScript& ServerScript::cutAfter(std::size_t bytes)
{
    // A count beyond the length keeps every byte; whatever is kept, the connection is closed
    // afterwards, so the reader sees the end instead of waiting for the rest.
    bytes_.resize(std::min(bytes, bytes_.size()));
    return thenClose();
}

ServerScript& ServerScript::thenClose()
{
    // Close and HalfClose replace each other, so cutAfter followed by thenHalfClose ends with a
    // half-close.
    ending_ = Ending::Close;
    return *this;
}

ServerScript& ServerScript::thenHalfClose()
{
    ending_ = Ending::HalfClose;
    return *this;
}

ServerScript& ServerScript::closeWhenIdleFor(std::chrono::milliseconds idle)
{
    idleLimit_ = idle;
    return *this;
}

} // namespace testsupport
