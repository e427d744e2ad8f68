// PFilteringJSONSerializer: the tests are asked in order; the plain serializer does the writing.
#include "sharing/json/PFilteringJSONSerializer.h"

std::optional<PFilteringJSONSerializer::Conversion>
PFilteringJSONSerializer::firstConversion(const json::Value& object) const
{
    // Tests run in list order. A test that names nothing, a name with no converter, or a converter
    // that yields nothing lets the next test try.
    for (const Test& test : tests_) {
        const std::optional<QString> name = test(object);
        const Converter converter = name ? convertersByName_.value(*name) : Converter();
        if (!converter)
            continue;
        if (std::optional<Conversion> conversion = converter(object))
            return conversion;
    }
    return std::nullopt;
}

std::optional<QByteArray> PFilteringJSONSerializer::serializeObject(const json::Value& object,
                                                                    Error* error)
{
    if (const std::optional<Conversion> conversion = firstConversion(object)) {
        if (const QByteArray* bytes = std::get_if<QByteArray>(&*conversion))
            return *bytes;
        // The qualified call skips this override for the converted value itself, so it is not
        // tested again at the top level. If it cannot be written, that failure goes unreported and
        // the original value is written with the caller's error.
        if (std::optional<QByteArray> bytes =
                PJSONSerializer::serializeObject(std::get<json::Value>(*conversion)))
            return bytes;
    }
    return PJSONSerializer::serializeObject(object, error);
}
