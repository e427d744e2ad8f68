// JQJSON: each call goes to the parser or the writer; failures bring the component's trace over.
#include "sharing/json/JQJSON.h"

JQJSON::JQJSON()
{
    // The base already starts at 512, but setMaxDepth also hands the limit to the parser and
    // writer, which each keep their own.
    setMaxDepth(defaultMaxDepth);
}

void JQJSON::setMaxDepth(unsigned maxDepth)
{
    JQJsonBase::setMaxDepth(maxDepth);
    jsonParser_.setMaxDepth(maxDepth);
    jsonWriter_.setMaxDepth(maxDepth);
}

template <typename Result>
Result JQJSON::adopt(Result result, const JQJsonBase& component, Error* error)
{
    // A successful result passes straight through, and the facade's trace is left as it was.
    if (result)
        return result;
    setErrorTrace(component.errorTrace());
    // The last entry is the outermost error and carries the earlier ones as its underlying chain;
    // an empty trace leaves *error untouched.
    if (error && !errorTrace().isEmpty())
        *error = errorTrace().last();
    return result;
}

std::optional<json::Value> JQJSON::objectWithString(const QString& text)
{
    return objectWithString(text, nullptr);
}

std::optional<json::Value> JQJSON::objectWithString(const QString& text, Error* error)
{
    return adopt(jsonParser_.objectWithString(text), jsonParser_, error);
}

std::optional<json::Value> JQJSON::fragmentWithString(const QString& text, Error* error)
{
    return adopt(jsonParser_.fragmentWithString(text), jsonParser_, error);
}

std::optional<json::Value> JQJSON::objectWithString(const QString& text, bool allowScalar,
                                                    Error* error)
{
    // This only chooses a parser entry: the fragment path accepts a bare scalar such as "42",
    // while the object path refuses it with NotContainer.
    return allowScalar ? fragmentWithString(text, error) : objectWithString(text, error);
}

std::optional<QString> JQJSON::stringWithObject(const json::Value& value)
{
    return stringWithObject(value, nullptr);
}

std::optional<QString> JQJSON::stringWithObject(const json::Value& value, Error* error)
{
    return adopt(jsonWriter_.stringWithObject(value), jsonWriter_, error);
}

std::optional<QString> JQJSON::stringWithFragment(const json::Value& value, Error* error)
{
    return adopt(jsonWriter_.stringWithFragment(value), jsonWriter_, error);
}

std::optional<QString> JQJSON::stringWithObject(const json::Value& value, bool allowScalar,
                                                Error* error)
{
    return allowScalar ? stringWithFragment(value, error) : stringWithObject(value, error);
}
