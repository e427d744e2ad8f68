#pragma once
// One parser and one writer behind a single object, both limited to 512 levels of nesting. After
// a failure its own errorTrace() is a copy of the failing component's, and the error out-argument,
// when given, receives the outermost error of that trace.
#include "sharing/json/JQJsonParser.h"
#include "sharing/json/JQJsonWriter.h"

class JQJSON : public JQJsonBase {
public:
    JQJSON();

    std::optional<json::Value> objectWithString(const QString& text);
    std::optional<json::Value> objectWithString(const QString& text, Error* error);
    std::optional<json::Value> fragmentWithString(const QString& text, Error* error);
    // allowScalar: any single value is accepted, as by fragmentWithString.
    std::optional<json::Value> objectWithString(const QString& text, bool allowScalar,
                                                Error* error);

    std::optional<QString> stringWithObject(const json::Value& value);
    std::optional<QString> stringWithObject(const json::Value& value, Error* error);
    std::optional<QString> stringWithFragment(const json::Value& value, Error* error);
    std::optional<QString> stringWithObject(const json::Value& value, bool allowScalar,
                                            Error* error);

    // The parser's limit; setting it sets both components'.
    unsigned maxDepth() const override { return jsonParser_.maxDepth(); }
    void setMaxDepth(unsigned maxDepth) override;
    bool humanReadable() const { return jsonWriter_.humanReadable(); }
    void setHumanReadable(bool humanReadable) { jsonWriter_.setHumanReadable(humanReadable); }
    bool sortKeys() const { return jsonWriter_.sortKeys(); }
    void setSortKeys(bool sortKeys) { jsonWriter_.setSortKeys(sortKeys); }

    JQJsonParser& jsonParser() { return jsonParser_; }
    JQJsonWriter& jsonWriter() { return jsonWriter_; }

private:
    // Passes a component's result on; after a failure takes over its trace and reports its last
    // error.
    template <typename Result>
    Result adopt(Result result, const JQJsonBase& component, Error* error);

    JQJsonParser jsonParser_;
    JQJsonWriter jsonWriter_;
};
