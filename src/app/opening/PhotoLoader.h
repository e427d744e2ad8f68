#pragma once
// Reads one photo file into a LoadedPhoto. Pure work: no window, no controller, safe on any
// thread (opening runs it on a global queue). The reader applies the EXIF orientation once, so
// the picture comes out upright and nothing turns it again.
#include "app/opening/LoadedPhoto.h"

namespace PhotoLoader {

LoadedPhoto load(const QString& path);

} // namespace PhotoLoader
