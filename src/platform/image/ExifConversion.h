// EXIF, TIFF and GPS tags <-> the "{Exif}", "{TIFF}" and "{GPS}" groups of the image properties
// dictionary (and its top-level orientation).
#pragma once

#include <exiv2/exiv2.hpp>

#include <QSize>
#include <QVariantMap>

namespace ExifConversion {

// Adds the groups found in the tags to the dictionary, and "Orientation" when the file has one.
void read(const Exiv2::ExifData& exif, QVariantMap& properties);

// Sets the tags the dictionary names. Tags that describe how the pixels are stored
// (compression, photometric interpretation, tiling) are never taken from the dictionary; the
// EXIF pixel dimensions become pixelSize when the dictionary has an "{Exif}" group.
void write(const QVariantMap& properties, QSize pixelSize, Exiv2::ExifData& exif);

} // namespace ExifConversion
