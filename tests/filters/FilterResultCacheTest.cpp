// Results handed out again for the same key, kept pixels or not, within the cache's capacity.
#include "canvas/filters/FilterResultCache.h"

#include "FilterTestImages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A hit returns the same image without calling make again. Changing one number misses the cache,
// and so does an input that is a separately built image with the same pixels. That brings made to
// 3, so the input is matched as an image, not by its pixels.
TEST(FilterResultCache, SameKeyGivesTheSameImageMadeOnce)
{
    const ci::Image input = filtertest::filled(2, 2, Rgba::opaqueGrey(0.5f));
    int made = 0;
    const auto make = [&] {
        ++made;
        return input.translated(1, 0);
    };
    const FilterResultCache::Key key{"same key test", input, {1.5, 2}, input.extent()};
    const ci::Image first = FilterResultCache::remembered(key, make);
    const ci::Image again = FilterResultCache::remembered(key, make);
    EXPECT_EQ(first, again);
    EXPECT_EQ(made, 1);

    FilterResultCache::Key other = key;
    other.numbers = {1.5, 3};
    EXPECT_FALSE(FilterResultCache::remembered(other, make) == first);
    other = key;
    other.input = filtertest::filled(2, 2, Rgba::opaqueGrey(0.5f));
    EXPECT_FALSE(FilterResultCache::remembered(other, make) == first);
    EXPECT_EQ(made, 3);
}

// A null result is not stored, so make runs on each call.
TEST(FilterResultCache, NullResultsAreNotRememberedAndOldOnesAreDropped)
{
    const ci::Image input = filtertest::filled(1, 1, Rgba::opaqueGrey(0.5f));
    int made = 0;
    const FilterResultCache::Key nullKey{"null test", input, {}, input.extent()};
    FilterResultCache::remembered(nullKey, [&] {
        ++made;
        return ci::Image();
    });
    FilterResultCache::remembered(nullKey, [&] {
        ++made;
        return ci::Image();
    });
    EXPECT_EQ(made, 2);

    // Each make builds a new image, so a remade result differs from the one dropped.
    const auto make = [&] { return input.translated(1, 0); };
    const FilterResultCache::Key oldest{"capacity test", input, {-1}, input.extent()};
    const ci::Image first = FilterResultCache::remembered(oldest, make);
    EXPECT_EQ(FilterResultCache::remembered(oldest, make), first);
    // capacity further keys, each with its own number, push the oldest entry out while the size
    // stays within capacity. Asking for the oldest key again then builds a new image.
    for (std::size_t i = 0; i < FilterResultCache::capacity; ++i)
        FilterResultCache::remembered({"capacity test", input, {double(i)}, input.extent()}, make);
    EXPECT_LE(FilterResultCache::size(), FilterResultCache::capacity);
    EXPECT_FALSE(FilterResultCache::remembered(oldest, make) == first);
}

} // namespace
