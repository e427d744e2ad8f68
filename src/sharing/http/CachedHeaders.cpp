// CachedHeaders: written by JQJsonWriter and read back by JQJsonParser, which refuses what is not
// strict JSON; the field names are checked again, as a file on disk may have been edited.
#include "sharing/http/CachedHeaders.h"

#include "sharing/json/JQJsonParser.h"
#include "sharing/json/JQJsonWriter.h"
#include "sharing/json/Object.h"

namespace {

// A field's value and lines never nest deeper than a list in the object.
constexpr unsigned headersDepth = 2;

json::Value fieldValue(const HttpHeaders::Field& field)
{
    if (field.lines.size() <= 1)
        return json::Value(field.value);
    json::Array lines;
    for (const QString& line : field.lines)
        lines.emplace_back(line);
    return json::Value(std::move(lines));
}

// Adds the field as read from the file; false when its value is of another kind.
bool appendField(HttpHeaders& headers, const QString& name, json::Value value)
{
    if (!HttpHeaders::isValidName(name))
        return false;
    if (value.isString())
        value = json::Array{value};
    if (!value.isArray() || value.toArray().empty())
        return false;
    for (const json::Value& line : value.toArray()) {
        if (!line.isString() || !HttpHeaders::isValidValue(line.toString()))
            return false;
        headers.append(name, line.toString());
    }
    return true;
}

} // namespace

QByteArray CachedHeaders::encode(const HttpHeaders& headers)
{
    json::Object object;
    for (const HttpHeaders::Field& field : headers.fields())
        object.insert(field.name, fieldValue(field));
    JQJsonWriter writer;
    return writer.stringWithObject(json::Value(std::move(object))).value_or(QString()).toUtf8();
}

std::optional<HttpHeaders> CachedHeaders::decode(const QByteArray& bytes)
{
    JQJsonParser parser;
    parser.setMaxDepth(headersDepth);
    const std::optional<json::Value> value = parser.objectWithString(QString::fromUtf8(bytes));
    if (!value || !value->isObject())
        return std::nullopt;
    HttpHeaders headers;
    for (const auto& [name, stored] : value->toObject()) {
        if (!appendField(headers, name, stored))
            return std::nullopt;
    }
    return headers;
}
