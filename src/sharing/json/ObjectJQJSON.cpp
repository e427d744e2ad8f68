// ObjectJQJSON: a writer per call.
#include "sharing/json/ObjectJQJSON.h"

#include "sharing/json/JQJsonWriter.h"

namespace ObjectJQJSON {

std::optional<QString> JSONRepresentation(const json::Value& value)
{
    // A fresh writer per call carries over no settings or errors, and its error trace is discarded
    // with it.
    return JQJsonWriter().stringWithObject(value);
}

std::optional<QString> JSONFragment(const json::Value& value)
{
    return JQJsonWriter().stringWithFragment(value);
}

} // namespace ObjectJQJSON
