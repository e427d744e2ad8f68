// Erase result cache: insertion-ordered entries with a memory bound on results.
#include "canvas/EraseResultCache.h"

#include <algorithm>
#include <array>

namespace {

const std::array<QString, 3> kMethodNames = {QStringLiteral("velmar"), QStringLiteral("dorvish"),
                                             QStringLiteral("quennet")};

} // namespace

QString EraseResultCache::methodName(int method)
{
    // An out-of-range method gives an empty string, and resultKey passes that on unchanged.
    if (method < 0 || method >= int(kMethodNames.size()))
        return {};
    return kMethodNames[std::size_t(method)];
}

QString EraseResultCache::resultKey(int method, int precisionTag)
{
    const QString name = methodName(method);
    // Method 1 with tag 16 gives "dorvish16". An unknown method gives an empty key rather than a
    // bare tag number.
    return name.isEmpty() ? name : name + QString::number(precisionTag);
}

bool EraseResultCache::isBookkeepingKey(const QString& key)
{
    return key == kOriginalImageKey || key == kMaskKey;
}

EraseResultCache::EraseResultCache(std::size_t resultBytesLimit) : limit_(resultBytesLimit)
{
}

Picture EraseResultCache::value(const QString& key) const
{
    // This is a linear scan, and the first match is the only one, because insert removes any
    // existing entry with the same key first.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.key == key; });
    return it == entries_.end() ? Picture() : it->picture;
}

bool EraseResultCache::contains(const QString& key) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
}

bool EraseResultCache::hasResult() const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !isBookkeepingKey(e.key); });
}

QStringList EraseResultCache::keys() const
{
    QStringList list;
    for (const Entry& e : entries_)
        list << e.key;
    return list;
}

std::size_t EraseResultCache::bytesOf(const Picture& picture)
{
    // Row padding is counted, since the size is bytesPerRow times height. A null picture counts as
    // zero bytes.
    return picture.isNull() ? 0 : picture.bytesPerRow() * std::size_t(picture.height());
}

std::size_t EraseResultCache::resultBytes() const
{
    std::size_t total = 0;
    for (const Entry& e : entries_) {
        if (!isBookkeepingKey(e.key))
            total += bytesOf(e.picture);
    }
    return total;
}

QStringList EraseResultCache::insert(const QString& key, const Picture& picture)
{
    // Removing the key first keeps keys unique and moves a replaced entry to the end of the order,
    // so it becomes the newest.
    remove(key);
    entries_.push_back({key, picture});
    return dropOldestResults();
}

void EraseResultCache::remove(const QString& key)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

QStringList EraseResultCache::dropOldestResults()
{
    QStringList dropped;
    // The total is summed again after each drop, and bookkeeping entries are left out. Example: a
    // limit of 768 MiB and three 300 MiB results make 900 MiB, so the first result is dropped,
    // leaving 600 MiB.
    while (resultBytes() > limit_) {
        // The newest result stays whatever its size.
        const auto oldest = std::find_if(entries_.begin(), entries_.end(),
                                         [](const Entry& e) { return !isBookkeepingKey(e.key); });
        const auto newest = std::find_if(entries_.rbegin(), entries_.rend(),
                                         [](const Entry& e) { return !isBookkeepingKey(e.key); });
        // The loop stops once a single result remains, even if it alone exceeds the limit. The
        // total can therefore stay above the limit.
        if (oldest == entries_.end() || &*oldest == &*newest)
            break;
        dropped << oldest->key;
        entries_.erase(oldest);
    }
    return dropped;
}
