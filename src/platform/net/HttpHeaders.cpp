// HttpHeaders: a short ordered list searched linearly; messages carry a few dozen fields at most.
#include "platform/net/HttpHeaders.h"

#include <algorithm>

namespace {

bool isTokenCharacter(QChar c)
{
    // Control characters, space, DEL and every non-ASCII character are rejected.
    if (c.unicode() > 0x7e || c.unicode() <= 0x20)
        return false;
    static const QString kSeparators = QStringLiteral("()<>@,;:\\\"/[]?={}");
    return !kSeparators.contains(c);
}

} // namespace

void HttpHeaders::append(const QString& name, const QString& value)
{
    // For example, append("Accept", "a") and then append("accept", "b") give the value "a, b" and
    // lines ["a", "b"], and the name keeps its spelling "Accept".
    if (Field* field = find(name)) {
        field->value += QStringLiteral(", ") + value;
        field->lines.append(value);
        return;
    }
    fields_.push_back({name, value, {value}});
}

void HttpHeaders::set(const QString& name, const QString& value)
{
    // set replaces the received lines too, so lines() returns only the new value.
    if (Field* field = find(name)) {
        field->value = value;
        field->lines = QStringList{value};
        return;
    }
    fields_.push_back({name, value, {value}});
}

void HttpHeaders::remove(const QString& name)
{
    // Every field whose name matches without regard to case is removed.
    std::erase_if(fields_, [&](const Field& field) {
        return field.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool HttpHeaders::contains(const QString& name) const
{
    return find(name) != nullptr;
}

QString HttpHeaders::value(const QString& name) const
{
    const Field* field = find(name);
    return field ? field->value : QString();
}

QStringList HttpHeaders::lines(const QString& name) const
{
    const Field* field = find(name);
    return field ? field->lines : QStringList();
}

bool HttpHeaders::isValidName(const QString& name)
{
    // An empty name is rejected; an empty value is accepted by isValidValue.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isTokenCharacter);
}

bool HttpHeaders::isValidValue(const QString& value)
{
    return std::none_of(value.begin(), value.end(),
                        [](QChar c) { return c == '\r' || c == '\n' || c == QChar(0); });
}

bool HttpHeaders::operator==(const HttpHeaders& other) const
{
    // Order matters and names compare with exact case; values are not compared because append and
    // set derive each value from its lines.
    return std::equal(
        fields_.begin(), fields_.end(), other.fields_.begin(), other.fields_.end(),
        [](const Field& a, const Field& b) { return a.name == b.name && a.lines == b.lines; });
}

const HttpHeaders::Field* HttpHeaders::find(const QString& name) const
{
    // The first field whose name matches without regard to case is returned.
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
        return field.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == fields_.end() ? nullptr : &*it;
}

HttpHeaders::Field* HttpHeaders::find(const QString& name)
{
    return const_cast<Field*>(std::as_const(*this).find(name));
}
