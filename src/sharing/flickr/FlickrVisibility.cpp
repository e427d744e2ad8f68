/*
 * Maps the Flickr visibility list to upload flags. titles() localises the three fixed keys in list
 * order. listIndex() forces a stored value into 0–2, and uploadArguments() reads that index's two
 * low bits as is_public and is_friend.
 */
#include "sharing/flickr/FlickrVisibility.h"

#include "platform/foundation/Localisation.h"

namespace FlickrVisibility {
namespace {

const QStringList& titleKeys()
{
    static const QStringList keys{QStringLiteral("Only Me"), QStringLiteral("Me & Friends"),
                                  QStringLiteral("Anyone")};
    return keys;
}

// Index 2 ("Anyone") gives is_public 1 and is_friend 0. Index 1 gives 0 and 1, and index 0 gives 0
// and 0.
QString flag(int index, int bit)
{
    return (index & bit) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QStringList titles()
{
    QStringList localised;
    for (const QString& key : titleKeys())
        localised << tr_key(key);
    return localised;
}

int listIndex(qint64 stored)
{
    return stored >= 0 && stored < titleKeys().size() ? int(stored) : 0;
}

QMap<QString, QString> uploadArguments(int index)
{
    // Going through listIndex makes an index such as 5 or -1 upload as "Only Me", with both flags
    // "0".
    const int listed = listIndex(index);
    return {{QStringLiteral("is_public"), flag(listed, 2)},
            {QStringLiteral("is_friend"), flag(listed, 1)}};
}

} // namespace FlickrVisibility
