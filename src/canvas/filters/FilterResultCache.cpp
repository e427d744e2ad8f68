// The result cache: a short list, most recently asked first.
#include "canvas/filters/FilterResultCache.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

namespace {

struct Entry {
    FilterResultCache::Key key;
    ci::Image result;
};

struct Cache {
    std::mutex mutex;
    std::list<Entry> entries;
};

Cache& cache()
{
    // Never destroyed: freeing the kept graphs at exit would only cost time.
    static Cache& instance = *new Cache;
    return instance;
}

// Moves the entry for key to the front and answers its result; null when there is none.
ci::Image findAndTouch(Cache& c, const FilterResultCache::Key& key)
{
    const auto found = std::find_if(c.entries.begin(), c.entries.end(),
                                    [&key](const Entry& e) { return e.key == key; });
    if (found == c.entries.end())
        return {};
    c.entries.splice(c.entries.begin(), c.entries, found);
    return found->result;
}

} // namespace

ci::Image FilterResultCache::remembered(const Key& key, const std::function<ci::Image()>& make)
{
    Cache& c = cache();
    {
        const std::lock_guard lock(c.mutex);
        if (ci::Image earlier = findAndTouch(c, key))
            return earlier;
    }
    const ci::Image made = make();
    if (made.isNull())
        return made;
    // Dropped entries are released after the lock, so their graphs are not freed under it.
    std::list<Entry> dropped;
    const std::lock_guard lock(c.mutex);
    // Another thread may have made the same result meanwhile: hand out the one kept.
    if (ci::Image earlier = findAndTouch(c, key))
        return earlier;
    c.entries.push_front({key, made});
    while (c.entries.size() > capacity)
        dropped.splice(dropped.begin(), c.entries, std::prev(c.entries.end()));
    return made;
}

std::size_t FilterResultCache::size()
{
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    return c.entries.size();
}

void FilterResultCache::clear()
{
    std::list<Entry> dropped;
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    dropped.swap(c.entries);
}
