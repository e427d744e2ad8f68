#pragma once
// Writes a json::Value as JSON text. Keys are written in the object's order, or sorted by plain
// string comparison with sortKeys; humanReadable puts each member and element on its own line,
// indented by two spaces per level. Numbers are written as their text (a number read from a reply
// keeps exactly what the reply said); NaN and the infinities are not JSON and are refused. A
// foreign value is written as its JSON stand-in (proxyForJson) when it offers one.
//
// Failures return nothing and leave their errors in errorTrace(): 1 a value JSON cannot hold,
// 4 not an object or array (stringWithObject), 7 nested too deep. Code 1's "JSON object key must be
// string" cannot arise: json::Object keys are always strings.
#include "sharing/json/JQJsonBase.h"
#include "sharing/json/Value.h"

#include <optional>

class JQJsonWriter : public JQJsonBase {
public:
    // The text of an object or an array (or of what a foreign value's stand-in gives, if that is
    // one).
    std::optional<QString> stringWithObject(const json::Value& value);
    // The text of any value JSON can hold.
    std::optional<QString> stringWithFragment(const json::Value& value);

    bool sortKeys() const { return sortKeys_; }
    void setSortKeys(bool sortKeys) { sortKeys_ = sortKeys; }
    bool humanReadable() const { return humanReadable_; }
    void setHumanReadable(bool humanReadable) { humanReadable_ = humanReadable; }

private:
    bool appendValue(const json::Value& value, QString& json);
    // The items between the brackets, separated by commas, indented when readable, within the
    // nesting limit; appendItem writes one item and says whether it could.
    template <typename Items, typename AppendItem>
    bool appendContainer(char opening, char closing, const Items& items, AppendItem appendItem,
                         QString& json);
    bool appendDictionary(const json::Object& object, QString& json);
    bool appendArray(const json::Array& array, QString& json);
    bool appendNumber(const json::Number& number, QString& json);
    bool appendForeign(const json::Foreign& foreign, QString& json);
    void appendIndent(QString& json) const;
    bool unsupported(const QString& what);

    bool sortKeys_ = false;
    bool humanReadable_ = false;
};
