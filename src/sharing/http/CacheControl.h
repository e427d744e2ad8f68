#pragma once
// What an answer's headers say about keeping it: the directives of "Cache-Control" (a list such
// as "private, max-age=60, no-store"), read one by one, and "Pragma: no-cache" of older servers.
#include "platform/net/HttpHeaders.h"

#include <optional>

class CacheControl {
public:
    explicit CacheControl(const HttpHeaders& headers);

    // False when no-store or no-cache is among the directives, or Pragma says no-cache.
    bool allowsStoring() const { return allowsStoring_; }
    // The seconds of max-age, when it is among the directives with a whole number.
    std::optional<qint64> maxAge() const { return maxAge_; }

private:
    void readDirective(const QString& directive);

    bool allowsStoring_ = true;
    std::optional<qint64> maxAge_;
};
