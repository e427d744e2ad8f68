#pragma once
// The album choices of the Facebook panel. Row 0 is always the user's default photo album, shown
// as "Quorvel Photos"; then come the user's own albums that accept uploads, in the order of the
// Graph reply; while signed in, a last row offers to create a new album. The chosen row is stored
// as a setting and may outlive the list it was chosen from, so it is read back through rowOrFirst.
#include "sharing/json/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace FacebookAlbumList {

// The first row, and a name no fetched album may take.
inline const QString defaultAlbumName = QStringLiteral("Quorvel Photos");

// The albums of a listing that can be offered: names and Graph ids, index for index.
struct Albums {
    QStringList names;
    QStringList ids;
};

// An album's Graph id (a string or a JSON number) when it is all digits, as every id that goes
// into an upload path must be; nothing otherwise.
std::optional<QString> albumID(const json::Value& id);

// The entries of a listing's "data" that are objects with a "name" other than defaultAlbumName,
// "can_upload" true and an id of digits only (anything else could not go into an upload path).
Albums uploadableAlbums(const json::Array& infos);

// The rows of the list: defaultAlbumName, the album names, and createNewAlbumText when signed in.
QStringList rows(const QStringList& albumNames, bool signedIn, const QString& createNewAlbumText);

// storedRow when it names one of rowCount rows, else 0.
qsizetype rowOrFirst(std::optional<qint64> storedRow, qsizetype rowCount);

// base when no album is named so, else the first of "base 2", "base 3", ... that is free.
QString freeAlbumName(const QString& base, const QStringList& albumNames);

} // namespace FacebookAlbumList
