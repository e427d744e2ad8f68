#pragma once
// The picture that pasted or dropped data holds: TIFF data first (read by the same reader as
// files, at its own depth), else whatever picture Qt decodes from the data's image types.
//
// Data that offers picture bytes none of which decode is undecodable, which the window reports;
// data without any (an empty picture object) is simply nothing to open.
#include "platform/image/Picture.h"

class QMimeData;

namespace PasteboardPicture {

inline const QString kTiffType = QStringLiteral("image/tiff");

struct Reading {
    Picture picture;          // null when none could be read
    bool undecodable = false; // picture bytes were offered, and none of them decoded
};

Reading read(const QMimeData& data);

// Whether the data offers a picture: TIFF or other picture bytes, or an image Qt holds ready.
bool offersPicture(const QMimeData& data);

} // namespace PasteboardPicture
