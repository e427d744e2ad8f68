// RecordedRequest: a small, forgiving parser; the tests look at what the client sent.
#include "support/net/RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace testsupport {
namespace {

// Compares names ignoring ASCII case; lengths must match, so "Host" and "Hosts" differ.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
    });
}

// Strips the spaces and tabs allowed around a header value.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string RecordedRequest::header(std::string_view name) const
{
    // The first match in sent order wins; later duplicates are not seen here.
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& field) { return sameName(field.first, name); });
}

std::string RecordedRequest::path() const
{
    // A CONNECT target is host:port, returned whole.
    if (method == "CONNECT")
        return target;
    std::string_view rest = target;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 3);
        const auto slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    }
    return std::string(rest.substr(0, rest.find('?')));
}

bool RecordedRequest::parseHead(std::string_view head)
{
    // A head without CRLF is taken whole as the request line, with no headers.
    auto lineEnd = head.find("\r\n");
    requestLine = std::string(head.substr(0, lineEnd));
    const auto firstSpace = requestLine.find(' ');
    // The target lies between the first two spaces; what follows, the version, is not kept.
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    method = requestLine.substr(0, firstSpace);
    target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // Each pass reads the line after the previous CRLF; the blank line ending the head and lines
    // without a colon are skipped, and the last line runs to the end of head.
    while (lineEnd != std::string_view::npos) {
        const auto start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line = head.substr(start, lineEnd - start);
        const auto colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos)
            continue;
        // The name is kept as spelled; the value is trimmed.
        headers.emplace_back(std::string(line.substr(0, colon)),
                             std::string(trimmed(line.substr(colon + 1))));
    }
    return true;
}

} // namespace testsupport
