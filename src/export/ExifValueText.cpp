// ExifValueText: the value's kind picks the form.
#include "export/ExifValueText.h"

#include <QLocale>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace ExifValueText {

namespace {

QString numberText(const QVariant& value)
{
    // Shortest round-trip form: 0.1 gives "0.1" and 2.0 gives "2". Integers go through toString.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ||
           value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt ||
           value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong;
}

// Each element goes back through text, so nested lists and maps are handled; an empty list gives
// an empty string.
QString listText(const QVariantList& list)
{
    QStringList parts;
    for (const QVariant& element : list)
        parts << text(element);
    return parts.join(QLatin1Char('.'));
}

// QVariantMap iterates in key order, so {b: 1, a: 2} gives "a: 2; b: 1".
QString dictionaryText(const QVariantMap& map)
{
    QStringList parts;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        parts << entry.key() + QStringLiteral(": ") + text(entry.value());
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString text(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return listText(value.toList());
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1Char('.'));
    case QMetaType::QVariantMap:
        return dictionaryText(value.toMap());
    case QMetaType::Bool:
        // Booleans are written as digits, not as "true" and "false".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        // Bytes become hex pairs separated by blanks: {0x01, 0xAB} gives "01 ab".
        return QString::fromLatin1(value.toByteArray().toHex(' '));
    default:
        // Any other kind, such as strings or dates, uses QVariant's own conversion.
        return isNumber(value) ? numberText(value) : value.toString();
    }
}

QString oneLine(const QString& text)
{
    QString line = text;
    // "\r\n" is replaced first, so a Windows line break becomes one blank instead of two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

QString tooltip(const QString& text)
{
    const bool spansLines = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    // Example: a 48-character line with no break gets no tooltip; one of 49 characters gets itself
    // as the tooltip.
    return spansLines || text.size() > kLongTextLength ? text : QString();
}

} // namespace ExifValueText
