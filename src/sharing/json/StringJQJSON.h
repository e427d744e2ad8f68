#pragma once
// Reading JSON straight from a string, each call with a fresh parser of the default settings. The
// result is nothing when the text is not JSON; the errors are not kept.
#include "sharing/json/Value.h"

#include <optional>

namespace StringJQJSON {

// The object or array the text holds.
std::optional<json::Value> JSONValue(const QString& text);
// Any single value the text holds.
std::optional<json::Value> JSONFragmentValue(const QString& text);

} // namespace StringJQJSON
