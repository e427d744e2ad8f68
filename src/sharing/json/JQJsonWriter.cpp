// JQJsonWriter: a recursive walk that appends to one string, each array and object level passing
// the nesting guard first. A foreign value's chain of stand-ins is followed in a loop, at most
// json::nestingCeiling steps, so a stand-in that returns itself cannot loop for ever.
#include "sharing/json/JQJsonWriter.h"

#include "sharing/json/Foreign.h"
#include "sharing/json/JsonStringEscaping.h"
#include "sharing/json/NumberText.h"
#include "sharing/json/Object.h"

#include <algorithm>

namespace {

// The first value of a JSON kind along the foreign value's chain of stand-ins; nothing when the
// chain ends at a foreign value without one, or runs on past the ceiling.
std::optional<json::Value> resolveProxy(const json::Foreign& foreign)
{
    if (!foreign.answersProxyForJson())
        return std::nullopt;
    json::Value candidate = foreign.proxyForJson();
    for (unsigned step = 0; step < json::nestingCeiling; ++step) {
        const json::Foreign* next = candidate.foreign();
        if (!next)
            return candidate;
        if (!next->answersProxyForJson())
            return std::nullopt;
        candidate = next->proxyForJson();
    }
    return std::nullopt;
}

// The members in the order they are written.
std::vector<const json::Object::Member*> membersInOrder(const json::Object& object, bool sorted)
{
    std::vector<const json::Object::Member*> members;
    members.reserve(static_cast<std::size_t>(object.size()));
    for (const json::Object::Member& member : object)
        members.push_back(&member);
    // Object keys are unique, since insert replaces, so std::sort's lack of stability cannot
    // change the output. QString's operator< compares UTF-16 code units, so "B" sorts before "a".
    if (sorted) {
        std::sort(members.begin(), members.end(),
                  [](const json::Object::Member* a, const json::Object::Member* b) {
                      return a->first < b->first;
                  });
    }
    return members;
}

} // namespace

std::optional<QString> JQJsonWriter::stringWithObject(const json::Value& value)
{
    if (value.isContainer())
        return stringWithFragment(value);
    if (const json::Foreign* foreign = value.foreign()) {
        const std::optional<json::Value> proxy = resolveProxy(*foreign);
        if (proxy && proxy->isContainer()) {
            if (std::optional<QString> json = stringWithFragment(*proxy))
                return json;
        }
    }
    clearErrorTrace();
    addErrorWithCode(NotContainer, QStringLiteral("Not valid type for JSON"));
    return std::nullopt;
}

std::optional<QString> JQJsonWriter::stringWithFragment(const json::Value& value)
{
    // Every call starts from an empty trace and depth zero, because a failed write returns from
    // inside its containers without calling leaveLevel.
    clearErrorTrace();
    resetDepth();
    QString json;
    json.reserve(128);
    // On failure the partly written text is dropped and only the error trace remains.
    if (!appendValue(value, json))
        return std::nullopt;
    return json;
}

bool JQJsonWriter::unsupported(const QString& what)
{
    addErrorWithCode(UnsupportedType,
                     QStringLiteral("JSON serialisation not supported for %1").arg(what));
    return false;
}

bool JQJsonWriter::appendValue(const json::Value& value, QString& json)
{
    switch (value.type()) {
    case json::Value::Type::Object:
        return appendDictionary(value.toObject(), json);
    case json::Value::Type::Array:
        return appendArray(value.toArray(), json);
    case json::Value::Type::String:
        json::JsonStringEscaping::appendQuoted(value.toString(), json);
        return true;
    case json::Value::Type::Number:
        return appendNumber(*value.number(), json);
    case json::Value::Type::Bool:
        json += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    case json::Value::Type::Null:
        json += QLatin1String("null");
        return true;
    case json::Value::Type::Foreign:
        return appendForeign(*value.foreign(), json);
    }
    // Reached only for a type value outside the listed enumerators.
    return false;
}

template <typename Items, typename AppendItem>
bool JQJsonWriter::appendContainer(char opening, char closing, const Items& items,
                                   AppendItem appendItem, QString& json)
{
    if (!enterLevel())
        return false;
    json += QLatin1Char(opening);
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            json += QLatin1Char(',');
        first = false;
        // The indent comes after the comma, so readable output ends each line with its comma and
        // starts the next item on a fresh line.
        appendIndent(json);
        if (!appendItem(item))
            return false;
    }
    // The level is left before the closing indent, so the bracket lines up with its parent.
    // Example: items at depth 1 get 2 spaces, and the closing bracket gets 0.
    leaveLevel();
    // An empty container has no items to indent and is written as "{}" or "[]" even when readable.
    if (!first)
        appendIndent(json);
    json += QLatin1Char(closing);
    return true;
}

bool JQJsonWriter::appendDictionary(const json::Object& object, QString& json)
{
    return appendContainer(
        '{', '}', membersInOrder(object, sortKeys_),
        [this, &json](const json::Object::Member* member) {
            json::JsonStringEscaping::appendQuoted(member->first, json);
            json += humanReadable_ ? QLatin1String(" : ") : QLatin1String(":");
            // The key's error is added after the inner value's own error, so the trace runs
            // innermost first. Example: {"a":{"b":NaN}} gives the NaN error, then key b, then key
            // a.
            if (appendValue(member->second, json))
                return true;
            addErrorWithCode(
                UnsupportedType,
                QStringLiteral("Unsupported value for key %1 in object").arg(member->first));
            return false;
        },
        json);
}

bool JQJsonWriter::appendArray(const json::Array& array, QString& json)
{
    return appendContainer(
        '[', ']', array,
        [this, &json](const json::Value& element) { return appendValue(element, json); }, json);
}

bool JQJsonWriter::appendNumber(const json::Number& number, QString& json)
{
    const std::optional<std::string> text = json::NumberText::jsonText(number);
    if (!text)
        return unsupported(QString::fromStdString(number.text()));
    json += QLatin1String(text->data(), static_cast<qsizetype>(text->size()));
    return true;
}

bool JQJsonWriter::appendForeign(const json::Foreign& foreign, QString& json)
{
    const std::optional<json::Value> proxy = resolveProxy(foreign);
    if (!proxy)
        return unsupported(foreign.typeName());
    return appendValue(*proxy, json);
}

void JQJsonWriter::appendIndent(QString& json) const
{
    if (!humanReadable_)
        return;
    json += QLatin1Char('\n');
    // The line is padded with two spaces per current level; at depth 3 that is 6 spaces after the
    // newline.
    json.resize(json.size() + 2 * static_cast<qsizetype>(depth()), QLatin1Char(' '));
}
