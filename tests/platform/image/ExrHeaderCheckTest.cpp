// OpenEXR headers checked against the file before the decoder sets memory aside for them.
#include "ImageFixtures.h"

#include "platform/image/ExrHeaderCheck.h"
#include "platform/image/ImageSource.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using fixtures::qpath;

namespace {

// An OpenEXR start whose one attribute says it holds `size` bytes, followed by a few.
std::filesystem::path exrClaiming(const testsupport::ScratchDir& dir, const std::string& name,
                                  std::uint32_t size, std::uint32_t version = 2)
{
    // Starts with the four OpenEXR bytes and then writes the version as four bytes, least
    // significant first.
    std::string bytes("\x76\x2f\x31\x01", 4);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((version >> shift) & 0xff);
    // The length 16 keeps the embedded NUL bytes that end the attribute name and type; a plain
    // literal would stop at the first.
    bytes += std::string("comments\0string\0", 16);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((size >> shift) & 0xff);
    // Only four value bytes follow, so a claimed size of 4 fits exactly and anything larger does
    // not.
    bytes += "abcd";
    const auto path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Real OpenEXR and PNG files pass, while a claim of 1835609964 bytes is caught for both version
// values; ImageSource then refuses huge.exr with a "damaged" error.
TEST(ExrHeaderCheck, AnAttributeLongerThanTheFileIsCaughtBeforeDecoding)
{
    testsupport::ScratchDir dir;
    const auto picture = dir.file("picture.exr");
    fixtures::write(fixtures::markedImage(16, 8, 3, OIIO::TypeDesc::HALF), picture);
    const auto png = dir.file("picture.png");
    fixtures::write(fixtures::markedImage(16, 8, 3, OIIO::TypeDesc::UINT8), png);
    struct Case {
        const char* name;
        std::filesystem::path path;
        bool claimsTooMuch;
    };
    const std::vector<Case> cases = {
        {"a real OpenEXR file", picture, false},
        {"another kind of picture", png, false},
        {"an attribute of 1.8 GB in a tiny file", exrClaiming(dir, "huge.exr", 1835609964), true},
        {"the same in a multi-part file", exrClaiming(dir, "parts.exr", 1835609964, 0x1002), true},
        {"an attribute that fits", exrClaiming(dir, "fits.exr", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExrHeaderCheck::claimsMoreThanTheFileHolds(qpath(c.path)), c.claimsTooMuch);
    }
    const ImageSource source(qpath(dir.file("huge.exr")));
    EXPECT_FALSE(source.isValid());
    EXPECT_TRUE(source.errorString().contains("damaged")) << source.errorString().toStdString();
}

} // namespace
