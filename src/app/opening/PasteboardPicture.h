#pragma once
// The picture that pasted or dropped data holds: TIFF data first (read by the same reader as
// files, at its own depth), else any picture Qt decodes from the data. Null when there is none.
#include "platform/image/Picture.h"

class QMimeData;

namespace PasteboardPicture {

inline const QString kTiffType = QStringLiteral("image/tiff");

Picture read(const QMimeData& data);

} // namespace PasteboardPicture
