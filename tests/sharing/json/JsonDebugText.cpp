// debugText: a walk over the value, numbers as "text=double" with %g.
#include "JsonDebugText.h"

#include "sharing/json/Object.h"

namespace jsontest {

namespace {

QString numberText(const json::Number& number)
{
    // Source text, then '=', then the double in %g, which keeps six significant digits;
    // 12345678901234567890 shows as "12345678901234567890=1.23457e+19".
    return QString::fromStdString(number.text()) + QLatin1Char('=') +
           QString::asprintf("%g", number.toDouble());
}

QString quoted(const QString& text)
{
    // No escaping is done, so quotes and control characters inside appear raw; the output is for
    // comparison, not JSON.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString joined(const QStringList& parts, char open, char close)
{
    return QLatin1Char(open) + parts.join(QLatin1Char(',')) + QLatin1Char(close);
}

} // namespace

QString debugText(const json::Value& value)
{
    switch (value.type()) {
    case json::Value::Type::Null:
        return QStringLiteral("null");
    case json::Value::Type::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case json::Value::Type::Number:
        return numberText(*value.number());
    case json::Value::Type::String:
        return quoted(value.toString());
    case json::Value::Type::Array: {
        QStringList elements;
        for (const json::Value& element : value.toArray())
            elements.append(debugText(element));
        return joined(elements, '[', ']');
    }
    case json::Value::Type::Object: {
        QStringList members;
        // Members appear in the order toObject iterates them.
        for (const auto& [key, member] : value.toObject())
            members.append(quoted(key) + QLatin1Char(':') + debugText(member));
        return joined(members, '{', '}');
    }
    case json::Value::Type::Foreign:
        return QStringLiteral("<%1>").arg(value.typeName());
    }
    // Reached only for a type outside the listed cases, and yields an empty string.
    return {};
}

} // namespace jsontest
