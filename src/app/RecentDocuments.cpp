// Recent documents kept as URL strings in the settings.
#include "app/RecentDocuments.h"

#include "platform/foundation/UserDefaults.h"

#include <QStringList>

RecentDocuments::RecentDocuments(UserDefaults& defaults) : defaults_(defaults)
{
}

QList<QUrl> RecentDocuments::recentDocumentURLs() const
{
    QList<QUrl> urls;
    // Entries that are not local files, and repeats, are dropped while reading. The first
    // occurrence is kept, so the order stays most recent first.
    for (const QVariant& value : defaults_.array(kSettingsKey)) {
        const QUrl url(value.toString());
        if (url.isLocalFile() && !urls.contains(url))
            urls.append(url);
    }
    return urls;
}

void RecentDocuments::noteNewRecentDocumentURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    // Starts from the cleaned list, so stored duplicates disappear on the next note. With 10
    // entries and a new URL, prepend makes 11 and mid(0, 10) drops the oldest.
    QList<QUrl> urls = recentDocumentURLs();
    urls.removeAll(url);
    urls.prepend(url);
    store(urls.mid(0, kMaximumCount));
}

void RecentDocuments::clearRecentDocuments()
{
    defaults_.removeObject(kSettingsKey);
}

void RecentDocuments::store(const QList<QUrl>& urls)
{
    QVariantList values;
    for (const QUrl& url : urls)
        values.append(url.toString());
    defaults_.setObject(kSettingsKey, values);
}
