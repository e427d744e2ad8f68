#pragma once
// What a reply parser tells the engine that made it: each object as it is parsed (when asked
// for), then either the whole list or the failure. Every member is optional. A parser holds its
// delegate without owning it and stops calling one that is gone.
#include "kit/DelegatePointer.h"
#include "sharing/json/Value.h"

#include "platform/foundation/Error.h"

#include <optional>

class BXTwitterParserDelegate : public KitDelegate {
public:
    // parsedObjects: nothing when the delivery options did not ask for the whole list.
    virtual void parsingSucceededForRequest(const QString& /*identifier*/, int /*responseType*/,
                                            const std::optional<json::Array>& /*parsedObjects*/)
    {
    }
    virtual void parsingFailedForRequest(const QString& /*identifier*/, int /*responseType*/,
                                         const Error& /*error*/)
    {
    }
    virtual void parsedObject(const json::Value& /*object*/, const QString& /*identifier*/,
                              int /*responseType*/)
    {
    }
};
