#pragma once
// A serializer that lets its owner convert values first. Each test looks at a value and may name a
// converter; the first test whose named converter yields something decides: ready-made bytes are
// the result as they are, and a converted value is written by the plain serializer. When no test
// decides, or the converted value cannot be written, the value itself is written. Parts of arrays
// and objects go through the same tests.
#include "sharing/json/PJSONSerializer.h"

#include <QHash>
#include <QList>

#include <functional>
#include <variant>

class PFilteringJSONSerializer : public PJSONSerializer {
public:
    using Conversion = std::variant<QByteArray, json::Value>;
    using Test = std::function<std::optional<QString>(const json::Value&)>;
    using Converter = std::function<std::optional<Conversion>(const json::Value&)>;

    const QList<Test>& tests() const { return tests_; }
    void setTests(QList<Test> tests) { tests_ = std::move(tests); }
    const QHash<QString, Converter>& convertersByName() const { return convertersByName_; }
    void setConvertersByName(QHash<QString, Converter> converters)
    {
        convertersByName_ = std::move(converters);
    }

    std::optional<QByteArray> serializeObject(const json::Value& object,
                                              Error* error = nullptr) override;

private:
    // The conversion of the first test whose converter yields one.
    std::optional<Conversion> firstConversion(const json::Value& object) const;

    QList<Test> tests_;
    QHash<QString, Converter> convertersByName_;
};
