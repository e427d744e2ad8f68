#pragma once
// A JSON number: the text it was read from, kept exactly, beside its value as a double. The text
// lets 19-digit identifiers be read without the double's rounding; a number made in code gets the
// shortest text that reads back as its double.
#include <QtGlobal>

#include <string>

namespace json {

class Number {
public:
    Number() : text_("0") {}
    explicit Number(double value);
    explicit Number(qint64 value);
    // A number as a reader scanned it; value is what the text means as a double.
    Number(std::string text, double value) : text_(std::move(text)), value_(value) {}

    const std::string& text() const { return text_; }
    double toDouble() const { return value_; }

    bool operator==(const Number& other) const { return text_ == other.text_; }

private:
    std::string text_;
    double value_ = 0;
};

} // namespace json
