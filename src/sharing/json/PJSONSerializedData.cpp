// PJSONSerializedData: a foreign value whose JSON representation is the held bytes.
#include "sharing/json/PJSONSerializedData.h"

#include "sharing/json/Foreign.h"

json::Value PJSONSerializedData::value() const
{
    const QByteArray data = data_;
    return json::Foreign(QStringLiteral("PJSONSerializedData"), {}, [data] { return data; });
}
