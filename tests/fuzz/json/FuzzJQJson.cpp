// Fuzz entry for the string parser and writer. The bytes, read as UTF-8 text, are parsed as a
// fragment and as an object, with the default limit and with none; whatever parses is written,
// compact and sorted-readable, and must parse again to an equal value.
#include "FuzzRequire.h"

#include "sharing/json/JQJsonParser.h"
#include "sharing/json/JQJsonWriter.h"

#include <cstdint>

namespace {

void requireRoundTrip(const json::Value& value, bool readable)
{
    JQJsonWriter writer;
    writer.setHumanReadable(readable);
    writer.setSortKeys(readable);
    const std::optional<QString> text = writer.stringWithFragment(value);
    fuzzRequire(text.has_value(), "what was read can be written");
    const std::optional<json::Value> reread = JQJsonParser().fragmentWithString(*text);
    fuzzRequire(reread && *reread == value, "what was written reads back equal");
}

void requireConsistentOutcomes(const QString& text, const std::optional<json::Value>& fragment,
                               const JQJsonParser& parser)
{
    fuzzRequire(fragment.has_value() == parser.errorTrace().isEmpty(),
                "a value exactly when no error");
    const std::optional<json::Value> object = JQJsonParser().objectWithString(text);
    fuzzRequire(object.has_value() == (fragment && fragment->isContainer()),
                "objects are the container fragments");
    JQJsonParser unlimited;
    unlimited.setMaxDepth(0);
    const std::optional<json::Value> deeper = unlimited.fragmentWithString(text);
    fuzzRequire(!fragment || (deeper && *deeper == *fragment),
                "the ceiling reads what the default limit reads");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    JQJsonParser parser;
    const std::optional<json::Value> fragment = parser.fragmentWithString(text);
    requireConsistentOutcomes(text, fragment, parser);
    if (fragment) {
        requireRoundTrip(*fragment, false);
        requireRoundTrip(*fragment, true);
    }
    return 0;
}
