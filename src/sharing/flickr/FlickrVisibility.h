#pragma once
// Who may see a photo uploaded to Flickr, as the Flickr panel's list offers it: "Only Me",
// "Me & Friends" and "Anyone", in this order. The chosen index is kept in the settings
// ("kFlickrVisibilityPopoverSelectedCellKey"); the upload says it with two flags, "is_public"
// (the index's bit of value 2) and "is_friend" (its bit of value 1).
#include <QMap>
#include <QString>
#include <QStringList>

namespace FlickrVisibility {

inline const QString kSelectedCellKey = QStringLiteral("kFlickrVisibilityPopoverSelectedCellKey");

// The localised titles of the list.
QStringList titles();
// A stored index as one of the list's; anything else (an old or edited setting) is "Only Me",
// which shows the photo to nobody by mistake.
int listIndex(qint64 stored);
// The upload's "is_public" and "is_friend" for a list index.
QMap<QString, QString> uploadArguments(int index);

} // namespace FlickrVisibility
