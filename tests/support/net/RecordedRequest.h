#pragma once
// A request as the scripted server received it: which connection it came on (numbered 1, 2, ...
// in the order they were accepted), the request line, the header lines as sent, and the body.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    int connection = 0;
    std::string requestLine;
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers; // in the order sent, spelled as sent
    std::string body;

    // The first value of a header (name without regard to case); empty when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // The path of the target (of an absolute URL too); for CONNECT, the host and port.
    std::string path() const;
    // Parses a request head ("GET / HTTP/1.1\r\nHost: ...\r\n\r\n"); false when malformed.
    bool parseHead(std::string_view head);
};

} // namespace testsupport
