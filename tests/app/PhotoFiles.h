#pragma once
// Photo files made at test time for the opening tests: pictures written through the program's
// own image destination, files cut short, and files that are no picture at all.
#include "platform/image/Picture.h"

#include <QString>
#include <QVariantMap>

namespace photofiles {

// A picture whose upper half (as stored) is red and lower half blue, opaque, at depth 8 or 16.
Picture redOverBlue(int width, int height, int depth = 8);

// Writes the picture as the type ("public.jpeg", ...) with the properties; answers the path.
QString write(const QString& path, const QString& type, const Picture& picture,
              const QVariantMap& properties = {});

// A JPEG of the picture cut to half its bytes.
QString truncatedJpeg(const QString& path, const Picture& picture);

// A text file (with whatever name it is given).
QString textFile(const QString& path);

// Whether the picture's pixel at (x, y), y down from the top row, is mostly red or mostly blue.
bool isRedAt(const Picture& picture, int x, int y);
bool isBlueAt(const Picture& picture, int x, int y);

} // namespace photofiles
