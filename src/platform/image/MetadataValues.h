// Conversion of single Exiv2 tag values to and from the dictionary's QVariants: rationals become
// doubles, integers ints, text QString, several components a QVariantList.
#pragma once

#include <exiv2/exiv2.hpp>

#include <QVariant>

#include <memory>

namespace MetadataValues {

// Tags whose dictionary value is always a list, even with one component.
enum class Shape { asStored, alwaysList };

QVariant toVariant(const Exiv2::Value& value, Shape shape = Shape::asStored);

// An Exiv2 value of the given type holding the variant, or null when the variant does not fit.
std::unique_ptr<Exiv2::Value> fromVariant(const QVariant& variant, Exiv2::TypeId type);

// A comment tag's value (the EXIF user comment), in ASCII or, when needed, Unicode.
std::unique_ptr<Exiv2::Value> commentValue(const QString& comment);

// "0221" <-> [2, 2, 1]: the version tags' stored four digits and their list form.
QVariantList versionFromDigits(const std::string& digits);
std::string digitsFromVersion(const QVariantList& version);

// Rational triples <-> one decimal number (degrees and minutes and seconds, or h:m:s).
double decimalFromTriple(const Exiv2::Value& value);
std::string tripleFromDecimal(double decimal);

} // namespace MetadataValues
