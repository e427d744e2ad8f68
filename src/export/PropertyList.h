#pragma once
// Reading XML property lists, the form the online help-video list comes in: <dict> gives a
// QVariantMap, <array> a QVariantList, <string> a QString, <integer> a qint64, <real> a double,
// <true/> and <false/> a bool, <date> a QDateTime (UTC) and <data> a QByteArray (Base64 decoded).
// Binary property lists, malformed XML, unknown elements, a dictionary key without a value and
// nesting deeper than kMaxDepth are errors. Entities are not expanded beyond the XML reader's
// own limit.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace PropertyList {

constexpr int kMaxDepth = 64;

// The list's object, or nothing with a message in error.
std::optional<QVariant> fromXml(const QByteArray& bytes, QString* error = nullptr);

} // namespace PropertyList
