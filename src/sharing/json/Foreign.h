#pragma once
// A value of a kind JSON does not have (a date, an image, ...), given to the writers. It names its
// type for their error messages and may offer a JSON stand-in: proxyForJson() for the string
// writer, JSONDataRepresentation() (ready-made JSON bytes) for the byte serializer.
#include "sharing/json/Value.h"

#include <QByteArray>

#include <functional>

namespace json {

class Foreign {
public:
    using Proxy = std::function<Value()>;
    using DataRepresentation = std::function<QByteArray()>;

    explicit Foreign(QString typeName, Proxy proxyForJson = {},
                     DataRepresentation dataRepresentation = {})
        : typeName_(std::move(typeName)), proxy_(std::move(proxyForJson)),
          dataRepresentation_(std::move(dataRepresentation))
    {
    }

    const QString& typeName() const { return typeName_; }

    bool answersProxyForJson() const { return static_cast<bool>(proxy_); }
    Value proxyForJson() const { return proxy_ ? proxy_() : Value(); }

    bool answersJSONDataRepresentation() const { return static_cast<bool>(dataRepresentation_); }
    QByteArray JSONDataRepresentation() const
    {
        return dataRepresentation_ ? dataRepresentation_() : QByteArray();
    }

private:
    QString typeName_;
    Proxy proxy_;
    DataRepresentation dataRepresentation_;
};

} // namespace json
