#pragma once
// Texts the service limits in length (a status, a direct message, a location) are cut in UTF-16
// code units, as the service counts them, but never inside a character: a cut that would split a
// surrogate pair keeps the pair out.
#include <QString>

namespace TwitterText {

// The longest beginning of text of at most maxUnits UTF-16 units that ends at a character boundary.
QString cutToLength(const QString& text, qsizetype maxUnits);

// "text link" in canonical precomposed form, within maxUnits: the text is shortened, never the
// link, which would not work cut. A link that leaves no room for text goes alone.
QString withLink(const QString& text, const QString& link, qsizetype maxUnits);

} // namespace TwitterText
