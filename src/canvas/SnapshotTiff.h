#pragma once
// The file form of undo snapshots: a single-image TIFF holding the picture's pixels exactly as
// they are (premultiplied RGBA at 8, 16 or 32-bit float, alpha marked as associated) with its
// colour-space profile and no other metadata, so that reading it back gives the same bits.
#include "platform/image/Picture.h"

#include <QString>

namespace SnapshotTiff {

// True when the whole file was written.
bool write(const Picture& picture, const QString& path);
// The picture, or a null one when the file cannot be read as a snapshot.
Picture read(const QString& path);

} // namespace SnapshotTiff
