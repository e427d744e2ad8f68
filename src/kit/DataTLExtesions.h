#pragma once
// JPEG data of a picture at the highest quality (compression factor 1.0).
#include <QByteArray>

class Picture;

namespace DataTLExtesions {

// Empty for a null picture or when encoding fails.
QByteArray dataFromNSImage(const Picture& image);

} // namespace DataTLExtesions
