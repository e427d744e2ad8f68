#pragma once
// The interface font. The design's typeface is replaced by Open Sans, compiled into the program
// (resources/fonts) and registered with Qt once, before the first control draws text.
// Sizes are in points, where a point is one device-independent pixel, as everywhere in the kit.
#include <QFont>
#include <QString>

namespace SkinFont {

// Registers the bundled faces with QFontDatabase; does the work once, however often it is called.
// Answers whether the family is available afterwards.
bool install();

// "Open Sans".
QString family();

// The interface font at the given size and weight (installs the faces when needed).
QFont font(qreal pointSize, QFont::Weight weight = QFont::Normal);

} // namespace SkinFont
