// Tag values <-> QVariants. Writing goes through Exiv2's own text form of each type, so one
// path serves every tag type; doubles headed for rational tags are turned into the nearest
// simple fraction first.
#include "platform/image/MetadataValues.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <sstream>

namespace MetadataValues {
namespace {

bool isRational(Exiv2::TypeId type)
{
    return type == Exiv2::unsignedRational || type == Exiv2::signedRational;
}

bool isFloating(Exiv2::TypeId type)
{
    return type == Exiv2::tiffFloat || type == Exiv2::tiffDouble;
}

bool isText(Exiv2::TypeId type)
{
    return type == Exiv2::asciiString || type == Exiv2::string || type == Exiv2::date ||
           type == Exiv2::time || type == Exiv2::comment || type == Exiv2::xmpText;
}

// The text is trimmed, so leading and trailing spaces or newlines in a tag are dropped from the
// dictionary value.
QString textOf(const std::string& text)
{
    QString decoded = QString::fromUtf8(text.c_str()); // stops at an embedded NUL
    return decoded.trimmed();
}

QVariant component(const Exiv2::Value& value, long index)
{
    const Exiv2::TypeId type = value.typeId();
    if (isRational(type)) {
        const Exiv2::Rational r = value.toRational(index);
        return r.second == 0 ? QVariant(0.0) : QVariant(double(r.first) / double(r.second));
    }
    if (isFloating(type))
        return double(value.toFloat(index));
    const long number = value.toLong(index);
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        return int(number);
    return qlonglong(number);
}

// One component in Exiv2's text form for the type.
std::string componentText(const QVariant& variant, Exiv2::TypeId type)
{
    // A numeric variant is narrowed to float before Exiv2 picks the fraction, and the result is
    // written as "numerator/denominator".
    if (isRational(type)) {
        bool ok = false;
        const double number = variant.toDouble(&ok);
        if (!ok)
            return variant.toString().toStdString(); // already "n/d"
        const Exiv2::Rational r = Exiv2::floatToRationalCast(float(number));
        return std::to_string(r.first) + "/" + std::to_string(r.second);
    }
    // A double headed for an integer type is rounded to the nearest whole number, with halves
    // rounded away from zero, so 2.5 becomes "3" and -2.5 becomes "-3".
    if (variant.typeId() == QMetaType::Double && !isFloating(type))
        return std::to_string(std::llround(variant.toDouble()));
    return variant.toString().toStdString();
}

// A comment tag's text form names its character set; plain ASCII stays ASCII.
std::string commentText(const QString& comment)
{
    // Any UTF-16 code unit of 128 or more selects the Unicode prefix. CommentValue::read takes the
    // charset= prefix as the encoding for the text that follows.
    bool ascii = true;
    for (const QChar c : comment)
        ascii = ascii && c.unicode() < 128;
    return (ascii ? "charset=Ascii " : "charset=Unicode ") + comment.toStdString();
}

} // namespace

// Comment values are handled before the generic text check, through comment(), which gives the
// text without its charset header. Other values give a single scalar when they hold exactly one
// component and the shape is asStored; otherwise they give a list of every component. So
// alwaysList turns one component into a one-element list, and no components give an empty list.
QVariant toVariant(const Exiv2::Value& value, Shape shape)
{
    const Exiv2::TypeId type = value.typeId();
    if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&value))
        return textOf(comment->comment());
    if (isText(type))
        return textOf(value.toString());
    const long count = value.count();
    if (count == 1 && shape == Shape::asStored)
        return component(value, 0);
    QVariantList list;
    for (long i = 0; i < count; ++i)
        list << component(value, i);
    return list;
}

std::unique_ptr<Exiv2::Value> fromVariant(const QVariant& variant, Exiv2::TypeId type)
{
    std::string text;
    // Lists become a single text: joined with ", " for text types, or with spaces for other types.
    // For example, [1, 2, 1] for a byte tag gives "1 2 1".
    if (variant.typeId() == QMetaType::QVariantList || variant.typeId() == QMetaType::QStringList) {
        if (isText(type))
            text = variant.toStringList().join(QStringLiteral(", ")).toStdString();
        else
            for (const QVariant& item : variant.toList())
                text += (text.empty() ? "" : " ") + componentText(item, type);
    } else if (variant.canConvert<QString>()) {
        // A scalar goes through componentText unless the tag type is text, in which case its
        // string form is used as it is. A variant that cannot become a string gives null.
        text = isText(type) ? variant.toString().toStdString() : componentText(variant, type);
    } else {
        return nullptr;
    }
    std::unique_ptr<Exiv2::Value> value(Exiv2::Value::create(type).release());
    // A parse failure gives null. So does a non-text value that read no components, for example
    // from empty text. Empty text is accepted for text types.
    if (value->read(text) != 0 || (value->count() == 0 && !isText(type)))
        return nullptr;
    return value;
}

std::unique_ptr<Exiv2::Value> commentValue(const QString& comment)
{
    auto value = std::make_unique<Exiv2::CommentValue>();
    value->read(commentText(comment));
    return value;
}

// Other lengths give an empty list. The first two digits form the major number, the third the
// minor, and the fourth is added only when it is not '0'. So "0221" gives [2, 2, 1] and "0230"
// gives [2, 3].
QVariantList versionFromDigits(const std::string& digits)
{
    QVariantList version;
    if (digits.size() != 4)
        return version;
    version << std::atoi(digits.substr(0, 2).c_str()) << (digits[2] - '0');
    if (digits[3] != '0')
        version << (digits[3] - '0');
    return version;
}

// Missing list entries count as 0. The major number fills two digits and each later part fills one
// digit; % 10 keeps the last digit. So [2, 3] gives "0230" and [12, 3, 4] gives "1234".
std::string digitsFromVersion(const QVariantList& version)
{
    char digits[5] = "0000";
    const int major = version.value(0).toInt();
    digits[0] = char('0' + (major / 10) % 10);
    digits[1] = char('0' + major % 10);
    digits[2] = char('0' + version.value(1).toInt() % 10);
    digits[3] = char('0' + version.value(2).toInt() % 10);
    return digits;
}

// Adds up to three rationals in units of 1, 1/60 and 1/3600, skipping any with a zero denominator.
// For example, 48/1, 51/1 and 30/1 give 48 + 0.85 + 0.008333 = 48.858333.
double decimalFromTriple(const Exiv2::Value& value)
{
    double decimal = 0;
    double unit = 1;
    for (long i = 0; i < value.count() && i < 3; ++i, unit *= 60) {
        const Exiv2::Rational r = value.toRational(i);
        if (r.second != 0)
            decimal += double(r.first) / double(r.second) / unit;
    }
    return decimal;
}

std::string tripleFromDecimal(double decimal)
{
    // Seconds are kept to 1/10000, which is well under a millimetre of latitude.
    constexpr long long kSecondsScale = 10000;
    // Only the magnitude is encoded. For example, 12.5 gives 12 whole, then 0.5 * 60 = 30 minutes
    // and 0 seconds, which is "12/1 30/1 0/10000".
    decimal = std::fabs(decimal);
    const long long whole = static_cast<long long>(decimal);
    const double minutesExact = (decimal - double(whole)) * 60;
    const long long minutes = static_cast<long long>(minutesExact);
    const long long seconds = std::llround((minutesExact - double(minutes)) * 60 * kSecondsScale);
    std::ostringstream text;
    text << whole << "/1 " << minutes << "/1 " << seconds << "/" << kSecondsScale;
    return text.str();
}

} // namespace MetadataValues
