// Numbers made in code: their text is the shortest that reads back as the same value.
#include "sharing/json/Number.h"

#include "sharing/json/NumberText.h"

namespace json {

Number::Number(double value) : text_(NumberText::fromDouble(value)), value_(value)
{
}

Number::Number(qint64 value) : text_(std::to_string(value)), value_(static_cast<double>(value))
{
}

} // namespace json
