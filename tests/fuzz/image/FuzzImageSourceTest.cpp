// Replays the seed files of the photo-opening fuzz entry: small good pictures of several types,
// tiny files declaring huge sizes, corrupt and truncated data, and words. Under `make sanitize`
// this runs with AddressSanitizer and UndefinedBehaviorSanitizer.
#include "FuzzImageSource.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::filesystem::path seedFolder()
{
    return testsupport::dataFile("../fuzz/image/seeds").lexically_normal();
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(FuzzImageSource, EverySeedOpensWithoutHarm)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seedFolder())) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> bytes = bytesOf(entry.path());
        EXPECT_EQ(fuzzImageSource(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 8);
}

TEST(FuzzImageSource, NoBytesAtAll)
{
    EXPECT_EQ(fuzzImageSource(nullptr, 0), 0);
}
