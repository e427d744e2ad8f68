// StringJQJSON: a parser per call.
#include "sharing/json/StringJQJSON.h"

#include "sharing/json/JQJsonParser.h"

namespace StringJQJSON {

// Each call uses a fresh parser, so no state carries between calls. The parser's error is
// discarded, and a failure shows only as nothing.
std::optional<json::Value> JSONValue(const QString& text)
{
    return JQJsonParser().objectWithString(text);
}

std::optional<json::Value> JSONFragmentValue(const QString& text)
{
    return JQJsonParser().fragmentWithString(text);
}

} // namespace StringJQJSON
