// Image file types named by uniform type identifiers ("public.jpeg", "public.tiff", ...), and
// how they map to file extensions, readable names and the reader or writer that handles them.
#pragma once

#include <QString>
#include <QStringList>

namespace UniformType {

inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString png = QStringLiteral("public.png");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString bmp = QStringLiteral("com.microsoft.bmp");
inline const QString jpeg2000 = QStringLiteral("public.jpeg-2000");
inline const QString openExr = QStringLiteral("com.ilm.openexr-image");
inline const QString cameraRaw = QStringLiteral("public.camera-raw-image");
inline const QString image = QStringLiteral("public.image");

// The type of a file extension (without the dot, any case): camera raw extensions give their
// maker's raw type; unknown extensions give an empty string.
QString forExtension(const QString& extension);

// The type of what a reader found, from the reader's format name and the file's extension
// (which tells one camera's raw type from another). Unknown formats give "public.image".
QString forReaderFormat(const QString& readerFormat, const QString& extension);

bool isCameraRaw(const QString& typeIdentifier);

// The types that can be written, in the order a save panel offers them.
QStringList writableTypes();
bool isWritable(const QString& typeIdentifier);

// The usual extension for writing a type ("jpg", "tiff", ...); empty for types not written.
QString preferredExtension(const QString& typeIdentifier);

// A short readable name of a type ("JPEG image"); the identifier itself when unknown.
QString displayName(const QString& typeIdentifier);

} // namespace UniformType
