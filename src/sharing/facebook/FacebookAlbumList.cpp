// FacebookAlbumList: ids may come as strings or as JSON numbers; both are read as their text.
#include "sharing/facebook/FacebookAlbumList.h"

#include "sharing/json/Object.h"

#include <algorithm>

namespace FacebookAlbumList {
namespace {

// A JSON number gives its own text: 123 gives "123", but 12.0 gives "12.0", which isAllDigits
// rejects. Any other kind of value gives an empty text.
QString idText(const json::Value& id)
{
    if (id.isString())
        return id.toString();
    if (const json::Number* number = id.number())
        return QString::fromStdString(number->text());
    return {};
}

// Only ASCII digits pass, and an empty text fails.
bool isAllDigits(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool isUploadable(const json::Object& album)
{
    const json::Value name = album.value(QStringLiteral("name"));
    // can_upload must be the JSON value true; a 1 or a "true" string does not count.
    const json::Value canUpload = album.value(QStringLiteral("can_upload"));
    return name.isString() && name.toString() != defaultAlbumName && canUpload.isBool() &&
           canUpload.toBool() && albumID(album.value(QStringLiteral("id")));
}

} // namespace

std::optional<QString> albumID(const json::Value& id)
{
    QString text = idText(id);
    if (!isAllDigits(text))
        return std::nullopt;
    return text;
}

Albums uploadableAlbums(const json::Array& infos)
{
    Albums albums;
    for (const json::Value& info : infos) {
        if (!info.isObject() || !isUploadable(info.toObject()))
            continue;
        // Names and ids are appended together so that each index pairs them. albumID has a value
        // here because isUploadable already checked it.
        albums.names.append(info[QStringLiteral("name")].toString());
        albums.ids.append(*albumID(info[QStringLiteral("id")]));
    }
    return albums;
}

QStringList rows(const QStringList& albumNames, bool signedIn, const QString& createNewAlbumText)
{
    // With names ["Trip"] while signed in, the rows are "Quorvel Photos", "Trip" and
    // createNewAlbumText.
    QStringList list{defaultAlbumName};
    list += albumNames;
    if (signedIn)
        list.append(createNewAlbumText);
    return list;
}

qsizetype rowOrFirst(std::optional<qint64> storedRow, qsizetype rowCount)
{
    // For rowCount 3, a stored 5, a stored -1 or no stored row all give row 0.
    if (!storedRow || *storedRow < 0 || *storedRow >= rowCount)
        return 0;
    return qsizetype(*storedRow);
}

QString freeAlbumName(const QString& base, const QStringList& albumNames)
{
    QString name = base;
    // For base "Trip" and names ["Trip", "Trip 2"], the loop tries "Trip 2" and settles on "Trip
    // 3".
    for (qint64 suffix = 2; albumNames.contains(name); ++suffix)
        name = QStringLiteral("%1 %2").arg(base).arg(suffix);
    return name;
}

} // namespace FacebookAlbumList
