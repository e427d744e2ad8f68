#pragma once
// Where the Facebook panel sends a photo and how far along the sending is.
#include <QString>
#include <QStringList>

namespace FacebookUpload {

// The Graph path a photo goes to for album row `row` (see FacebookAlbumList): "/<id>/photos" for
// row r of 1 ... the number of albums, with entry r - 1 of albumIDs; "/me/photos" (the default
// album) for row 0 and for any row no album stands for.
QString targetPath(qsizetype row, const QStringList& albumIDs);

// The percent shown while sentBytes of totalBytes have gone: one more than the whole percent
// sent, so the first bytes already show 1, and never more than 100.
unsigned percent(double sentBytes, double totalBytes);

} // namespace FacebookUpload
