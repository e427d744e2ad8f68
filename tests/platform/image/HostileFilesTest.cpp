// Files a user or an attacker can hand over as photos: tiny files declaring huge pictures, zero
// sizes, a pipe, a device, a folder, an unreadable file, corrupt and truncated data. Each is opened
// in a child process under a memory limit and an alarm, and must end there with its clear error.
#include "ImageFixtures.h"

#include "platform/image/DecodingBudget.h"
#include "platform/image/ImageSource.h"

#include "support/TestData.h"

#include <OpenImageIO/imagebufalgo.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using fixtures::qpath;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Set by GCC's macro or Clang's __has_feature; when true the child runs without an address-space
// limit.
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// The child's limits: address space and seconds.
constexpr rlim_t childMemory = rlim_t(2) << 30;
// The alarm's signal kills a child that hangs, so a hang fails the exit-code check instead of
// stalling the run.
constexpr unsigned childSeconds = 60;
// Whom the child becomes to meet permissions that do not stop root.
constexpr uid_t nobody = 65534;

struct HostileCase {
    const char* name;
    // Builds the file in the scratch directory and returns its path; a few cases return /dev/zero
    // or the directory itself.
    std::function<std::filesystem::path(const testsupport::ScratchDir&)> make;
    const char* expected; // a part of the error, as a regular expression
    // Root reads a file of mode 0 regardless, so this case drops the child to nobody first.
    bool anotherUser = false;
    // A raised budget lets the size check pass, so the 2 GiB address-space limit must make the
    // allocation itself fail.
    bool beyondTheBudget = false; // the budget lifted, so the allocation itself must fail
};

std::filesystem::path pictureFile(const testsupport::ScratchDir& dir, const std::string& name)
{
    const auto path = dir.file(name);
    fixtures::write(fixtures::markedImage(64, 48, 3, OIIO::TypeDesc::UINT8), path);
    return path;
}

std::filesystem::path declaringSize(const testsupport::ScratchDir& dir, const std::string& name,
                                    std::uint32_t width, std::uint32_t height)
{
    const auto path = pictureFile(dir, name);
    fixtures::declareSize(path, width, height);
    return path;
}

// Fills 96 x 64 pixels with uniform random values and stores them as 8-bit, so cut or corrupted
// files break inside real pixel data.
std::filesystem::path noisyPicture(const testsupport::ScratchDir& dir, const std::string& name)
{
    const OIIO::ImageBuf noise = OIIO::ImageBufAlgo::noise("uniform", 0.0f, 1.0f, false, 1,
                                                           OIIO::ROI(0, 96, 0, 64, 0, 1, 0, 3));
    OIIO::ImageBuf bytes;
    OIIO::ImageBufAlgo::copy(bytes, noise, OIIO::TypeDesc::UINT8);
    const auto path = dir.file(name);
    fixtures::write(bytes, path);
    return path;
}

std::filesystem::path truncated(const testsupport::ScratchDir& dir, const std::string& name,
                                double fraction)
{
    const auto path = noisyPicture(dir, name);
    fixtures::truncate(path, fraction);
    return path;
}

// Opens the file and decodes it; exits 0 when it ended with an error (printed), 1 when a
// picture came out.
[[noreturn]] void openInChild(const std::filesystem::path& path, const HostileCase& c)
{
    // Limits are set in the child only, so the test process keeps its normal memory and time.
    alarm(childSeconds);
    if (!addressSanitizer) {
        const rlimit memory{childMemory, childMemory};
        setrlimit(RLIMIT_AS, &memory);
    }
    // If dropping to nobody fails, exit code 2 fails the case rather than letting it run as root.
    if (c.anotherUser && geteuid() == 0 && setuid(nobody) != 0)
        std::_Exit(2);
    // 2^42 bytes is far above any picture here; 40000 x 40000 at 4 bytes each is 6.4e9 bytes,
    // beyond the 2 GiB limit.
    if (c.beyondTheBudget)
        DecodingBudget::setBytes(std::uint64_t(1) << 42);
    const ImageSource source(qpath(path));
    QString error = source.errorString();
    // createImage runs only for a valid source and can replace the error with its own.
    const Picture picture = source.isValid() ? source.createImage(&error) : Picture();
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    // Exit code 0 needs no picture and a one-line error; the printed line is what EXPECT_EXIT
    // matches against expected, and _Exit skips destructors and atexit handlers in the child.
    std::_Exit(picture.isNull() && !error.isEmpty() && !error.contains('\n') ? 0 : 1);
}

} // namespace

TEST(HostileFiles, EachEndsWithItsClearErrorUnderAMemoryLimit)
{
    // The threadsafe style starts the test binary afresh for each child instead of forking this
    // process as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<HostileCase> cases = {
        {"huge jpeg", [](auto& d) { return declaringSize(d, "huge.jpg", 65000, 65000); },
         "The photo is 65000 x 65000 pixels, too large to open on this computer"},
        {"huge png", [](auto& d) { return declaringSize(d, "huge.png", 65000, 65000); },
         "65000 x 65000 pixels, too large"},
        {"huge tiff", [](auto& d) { return declaringSize(d, "huge.tif", 300000, 200000); },
         "300000 x 200000 pixels, too large"},
        {"huge png within the budget",
         [](auto& d) { return declaringSize(d, "wide.png", 40000, 40000); }, "not enough memory",
         false, true},
        {"zero size png", [](auto& d) { return declaringSize(d, "zero.png", 0, 48); }, "zero.png"},
        {"zero size tiff", [](auto& d) { return declaringSize(d, "zero.tif", 64, 0); }, "zero.tif"},
        {"pipe",
         [](auto& d) {
             const auto path = d.file("pipe.jpg");
             mkfifo(path.c_str(), 0644);
             return path;
         },
         "not a regular file"},
        {"device", [](auto&) { return std::filesystem::path("/dev/zero"); }, "not a regular file"},
        {"folder", [](auto& d) { return d.path(); }, "is a folder"},
        {"unreadable",
         [](auto& d) {
             const auto path = pictureFile(d, "secret.png");
             chmod(path.c_str(), 0);
             return path;
         },
         "permission was denied", true},
        {"corrupt jpeg data",
         [](auto& d) {
             const auto path = noisyPicture(d, "corrupt.jpg");
             fixtures::corruptJpegData(path);
             return path;
         },
         "damaged"},
        {"truncated jpeg", [](auto& d) { return truncated(d, "cut.jpg", 0.7); }, "damaged"},
        {"truncated png", [](auto& d) { return truncated(d, "cut.png", 0.7); }, "damaged"},
        {"truncated tiff", [](auto& d) { return truncated(d, "cut.tif", 0.7); }, "damaged"},
        {"tiff header only", [](auto& d) { return truncated(d, "head.tif", 0.001); }, "damaged"},
        {"words",
         [](auto& d) {
             const auto path = d.file("notes.jpg");
             fixtures::writeText(path, "these are words, not a picture\n");
             return path;
         },
         "not a picture in a format that can be read"},
    };
    // One scratch directory serves all cases; each case writes its own file name, so none
    // overwrites another.
    testsupport::ScratchDir dir;
    for (const HostileCase& c : cases) {
        if (c.beyondTheBudget && addressSanitizer)
            continue; // no memory limit can be set under AddressSanitizer
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = c.make(dir);
        // The expected text is a regular expression searched for in the child's stderr.
        EXPECT_EXIT(openInChild(path, c), testing::ExitedWithCode(0), c.expected);
    }
}

// 64 x 48 x 4 - 1 = 12287 bytes is one byte short, so the 64 x 48 picture is refused while the
// source is being built.
TEST(HostileFiles, TheBudgetIsCheckedBeforeDecoding)
{
    testsupport::ScratchDir dir;
    const auto path = pictureFile(dir, "small.png");
    DecodingBudget::setBytes(64 * 48 * 4 - 1);
    const ImageSource refused(qpath(path));
    // Reset to 0 right after construction, so the tiny budget reaches no later decoding; after
    // that the budget is automatic and larger than 2^28 bytes.
    DecodingBudget::setBytes(0);
    EXPECT_FALSE(refused.isValid());
    EXPECT_EQ(refused.errorString(),
              "The photo is 64 x 48 pixels, too large to open on this computer.");
    EXPECT_TRUE(ImageSource(qpath(path)).isValid());
    EXPECT_GT(DecodingBudget::bytes(), std::uint64_t(1) << 28) << "a share of physical memory";
}
