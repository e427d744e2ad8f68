#pragma once
// The image properties the window keeps for an opened photo and writes back when it is saved:
// the file's own dictionary, less what no longer describes the picture as it is held. The
// picture comes out of the reader upright, so both orientation keys (top level and "{TIFF}") go,
// and so does "HasAlpha"; "{TIFF}" always exists and names this program as its Software.
#include <QString>
#include <QVariantMap>

namespace OpenedImageProperties {

// "<name> <version>" of the application; the name alone when either is missing.
QString software();

// The properties as the window keeps them, with software as "{TIFF}" "Software".
QVariantMap cleaned(QVariantMap properties, const QString& software);

} // namespace OpenedImageProperties
