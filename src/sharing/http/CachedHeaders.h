#pragma once
// The headers file of a cached answer: a JSON object from each field's name to its value, or to
// the list of its received lines when it came more than once (Set-Cookie cannot be joined safely).
// Anything else read from such a file (not JSON, not an object, a value of another kind) is a
// damaged file and gives nothing.
#include "platform/net/HttpHeaders.h"

#include <QByteArray>

#include <optional>

class CachedHeaders {
public:
    CachedHeaders() = delete;

    static QByteArray encode(const HttpHeaders& headers);
    static std::optional<HttpHeaders> decode(const QByteArray& bytes);
};
