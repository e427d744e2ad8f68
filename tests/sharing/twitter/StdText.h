#pragma once
// Text of a std::string (the fakes' values) for the product's arguments, and back.
#include <QString>

#include <string>

inline QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::string s(const QString& text)
{
    return text.toStdString();
}
