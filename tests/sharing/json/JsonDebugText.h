#pragma once
// A compact text of a json::Value for test expectations: JSON-like, but each number shows its
// text and its double ("0e+1=0"), and strings are shown unescaped between quotes.
#include "sharing/json/Value.h"
#include "support/QtPrinters.h"

namespace jsontest {

QString debugText(const json::Value& value);

} // namespace jsontest

namespace json {

// Values in failure messages.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << jsontest::debugText(value).toStdString();
}

} // namespace json
