#pragma once
// Writing a value as JSON text, each call with a fresh writer of the default settings (compact,
// keys in the object's order). The result is nothing when the value cannot be written.
#include "sharing/json/Value.h"

#include <optional>

namespace ObjectJQJSON {

// The text of an object or an array.
std::optional<QString> JSONRepresentation(const json::Value& value);
// The text of any value JSON can hold.
std::optional<QString> JSONFragment(const json::Value& value);

} // namespace ObjectJQJSON
