// The erase result cache: keys, bookkeeping entries and the memory bound on results.
#include "canvas/EraseResultCache.h"

#include <gtest/gtest.h>

namespace {

// A tightly packed 8-bit picture of width x 1 pixels: 4 x width bytes.
Picture pictureOfBytes(int width)
{
    // Width 10 gives 40 bytes, the unit in which the limit test adds up results.
    return Picture::fromPixels(width, 1, 8, std::vector<std::uint8_t>(std::size_t(width) * 4, 7));
}

} // namespace

// Methods 0 to 2 give their key with the tag appended. Method 3 and -1 give the empty key.
TEST(EraseResultCache, KeysAreMethodNameAndPrecisionTag)
{
    const struct {
        int method, tag;
        const char* key;
    } cases[] = {
        {0, 0, "velmar0"}, {1, 1, "dorvish1"}, {2, 2, "quennet2"}, {3, 0, ""}, {-1, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(EraseResultCache::resultKey(c.method, c.tag), QString::fromLatin1(c.key));
}

// The original image and mask entries count in count() but never in hasResult or resultBytes.
// Removing the only result makes hasResult false again.
TEST(EraseResultCache, BookkeepingEntriesAreNotResults)
{
    EraseResultCache cache;
    cache.insert(EraseResultCache::kOriginalImageKey, pictureOfBytes(10));
    cache.insert(EraseResultCache::kMaskKey, pictureOfBytes(10));
    EXPECT_FALSE(cache.hasResult());
    EXPECT_EQ(cache.resultBytes(), 0u);
    cache.insert("velmar0", pictureOfBytes(10));
    EXPECT_TRUE(cache.hasResult());
    EXPECT_EQ(cache.count(), 3);
    cache.remove("velmar0");
    EXPECT_FALSE(cache.hasResult());
}

// Only results count toward the 100 byte limit, so the 200 byte original is never dropped. 40 + 40
// fits, but a third result makes 120, so the oldest one is dropped and its key returned.
TEST(EraseResultCache, OldestResultsAreDroppedBeyondTheLimit)
{
    EraseResultCache cache(100); // bytes
    cache.insert(EraseResultCache::kOriginalImageKey, pictureOfBytes(50));
    EXPECT_TRUE(cache.insert("velmar0", pictureOfBytes(10)).isEmpty());  // 40 bytes
    EXPECT_TRUE(cache.insert("dorvish0", pictureOfBytes(10)).isEmpty()); // 80 bytes
    EXPECT_EQ(cache.insert("quennet0", pictureOfBytes(10)), QStringList{"velmar0"});
    EXPECT_EQ(cache.keys(), (QStringList{"kOriginalImageKey", "dorvish0", "quennet0"}));

    // A single result larger than the limit is still kept.
    EXPECT_EQ(cache.insert("velmar1", pictureOfBytes(40)), (QStringList{"dorvish0", "quennet0"}));
    EXPECT_TRUE(cache.contains("velmar1"));
    EXPECT_TRUE(cache.contains(EraseResultCache::kOriginalImageKey));
}

// Inserting velmar0 again leaves one entry and moves it after dorvish0. A missing key gives a null
// picture.
TEST(EraseResultCache, ReplacingAnEntryKeepsOneAndMakesItNewest)
{
    EraseResultCache cache;
    const Picture first = pictureOfBytes(2);
    const Picture second = pictureOfBytes(2);
    cache.insert("velmar0", first);
    cache.insert("dorvish0", first);
    cache.insert("velmar0", second);
    EXPECT_EQ(cache.keys(), (QStringList{"dorvish0", "velmar0"}));
    EXPECT_TRUE(cache.value("velmar0") == second);
    EXPECT_TRUE(cache.value("missing").isNull());
}
