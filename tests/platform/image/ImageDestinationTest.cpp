// ImageDestination: each type at its depth and options, alpha and colour profile kept, and
// failures that report clearly and never touch the file being replaced.
#include "ImageFixtures.h"

#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"
#include "platform/image/UniformType.h"

#include "support/TestData.h"

#include <OpenImageIO/imageio.h>

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using fixtures::qpath;
namespace ip = ImageProperties;

namespace {

// A 40x40 16-bit picture with samples that 8 bits cannot hold.
Picture deepPicture()
{
    std::vector<std::uint16_t> samples;
    for (int i = 0; i < 40 * 40; ++i)
        samples.insert(samples.end(), {1000, 30000, 65535, 65535});
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    // The samples are copied in host byte order, so the picture gets native 16-bit values. The
    // buffer is 1600 pixels × 4 samples × 2 bytes = 12800 bytes.
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return Picture::fromPixels(40, 40, 16, std::move(bytes));
}

// Runs the whole single-image sequence (construct, addImage, finalize) and returns finalize's
// result. errorString is copied out even when the save succeeds, so a caller's error string is
// overwritten on every call. A null `error` skips the copy.
bool save(const QString& path, const QString& type, const Picture& picture,
          const QVariantMap& properties = {}, QString* error = nullptr)
{
    ImageDestination destination(path, type);
    destination.addImage(picture, properties);
    const bool saved = destination.finalize();
    if (error)
        *error = destination.errorString();
    return saved;
}

// Opens the written file with OpenImageIO directly rather than through ImageSource, so a test sees
// what the encoder stored. It returns an empty string when the file cannot be opened.
std::string storedAttribute(const QString& path, const char* name)
{
    const auto input = OIIO::ImageInput::open(path.toStdString());
    return input ? std::string(input->spec().get_string_attribute(name)) : std::string();
}

QStringList filesIn(const std::filesystem::path& folder)
{
    // Hidden entries are listed too, so leftover temporaries whose names start with a dot are
    // counted. Only files are listed, never "." or "..".
    return QDir(qpath(folder)).entryList(QDir::Files | QDir::Hidden);
}

// Makes every write past `bytes` fail in this process, as a full disk would, until destroyed.
class FileSizeLimit {
public:
    // The current limit and the SIGXFSZ handler are saved before anything changes, so the
    // destructor can restore both. With SIGXFSZ ignored, a write past the limit fails with an
    // error instead of killing the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered and the hard limit is left as it was, so the destructor's
        // setrlimit can raise the soft limit back without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the signal handler, so no write between the two steps can
        // meet the lowered limit with the default handler back in place.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

TEST(ImageDestination, WritesEachTypeAtItsDepth)
{
    struct Case {
        QString type;
        int requestedDepth; // 0: none asked
        int expectedDepth;
    };
    // The expected depth is what each type ends up storing. For example, JPEG asked for 16 comes
    // back at 8, PNG with no depth asked keeps the picture's 16, and OpenEXR asked for 8 comes
    // back at 32.
    const Case cases[] = {
        {UniformType::jpeg, 16, 8},  {UniformType::png, 0, 16},       {UniformType::png, 8, 8},
        {UniformType::tiff, 16, 16}, {UniformType::tiff, 8, 8},       {UniformType::tiff, 0, 16},
        {UniformType::bmp, 16, 8},   {UniformType::jpeg2000, 16, 16}, {UniformType::openExr, 8, 32},
    };
    testsupport::ScratchDir dir;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " asked " + std::to_string(c.requestedDepth));
        // The running index gives each case its own file, because PNG and TIFF each appear more
        // than once in the table.
        const QString path = qpath(dir.file("out" + std::to_string(index++) + "." +
                                            UniformType::preferredExtension(c.type).toStdString()));
        QVariantMap properties;
        // A zero depth leaves the key out altogether, so the destination falls back to its own
        // default for that type.
        if (c.requestedDepth)
            properties.insert(ip::depthKey, c.requestedDepth);
        QString error;
        // ASSERT inside the loop ends the whole test at the first case that fails to save, since
        // the checks that follow would only read a missing file.
        ASSERT_TRUE(save(path, c.type, deepPicture(), properties, &error)) << error.toStdString();

        const ImageSource source(path);
        ASSERT_TRUE(source.isValid()) << source.errorString().toStdString();
        EXPECT_EQ(source.typeIdentifier(), c.type);
        const Picture back = source.createImage();
        EXPECT_EQ(back.bitsPerComponent(), c.expectedDepth);
        EXPECT_EQ(back.size(), QSize(40, 40));
        const fixtures::Rgba pixel = fixtures::pixelAt(back, 20, 20);
        // The 0.003 tolerance covers 8-bit rounding: 30000/65535 ≈ 0.4578, and the nearest 8-bit
        // level, 117/255 ≈ 0.4588, is about 0.001 away. Lossy JPEG gets 0.02.
        EXPECT_NEAR(pixel.green, 30000.0 / 65535, c.type == UniformType::jpeg ? 0.02 : 0.003);
        // Alpha was 65535 in every pixel, so it must read back as exactly 1.0 whatever depth the
        // type stored.
        EXPECT_FLOAT_EQ(pixel.alpha, 1.0f);
    }
}

TEST(ImageDestination, SixteenBitTiffKeepsExactSamples)
{
    testsupport::ScratchDir dir;
    const QString path = qpath(dir.file("deep.tif"));
    ASSERT_TRUE(save(path, UniformType::tiff, deepPicture(), {{ip::depthKey, 16}}));
    const Picture back = ImageSource(path).createImage();
    ASSERT_EQ(back.bitsPerComponent(), 16);
    // In row 7, sample 0 is the first pixel's red and sample 1 is its green. Exact equality with
    // 1000 and 30000 shows the data never passed through 8 bits.
    EXPECT_EQ(back.row<std::uint16_t>(7)[0], 1000);
    EXPECT_EQ(back.row<std::uint16_t>(7)[1], 30000);
}

TEST(ImageDestination, TiffCompressionFollowsTheCode)
{
    // Each pair is the compression code put in the TIFF group and the name OpenImageIO reports for
    // it afterwards.
    const std::pair<int, const char*> cases[] = {
        {ip::compressionNone, "none"},
        {ip::compressionLZW, "lzw"},
        {ip::compressionPackBits, "packbits"},
        {ip::compressionDeflate, "zip"},
        {7, "lzw"}, // a code we do not write falls back to a lossless one
    };
    testsupport::ScratchDir dir;
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        const QString path = qpath(dir.file("c" + std::to_string(code) + ".tif"));
        // The compression key goes inside the TIFF group, not at the top level of the properties.
        const QVariantMap properties{{ip::tiffGroup, QVariantMap{{ip::compressionKey, code}}}};
        ASSERT_TRUE(
            save(path, UniformType::tiff, fixtures::solidPicture(40, 40, 10, 20, 30), properties));
        EXPECT_EQ(storedAttribute(path, "Compression"), expected);
        // Each compression must also decode back into a picture, not merely be named in the file.
        EXPECT_FALSE(ImageSource(path).createImage().isNull());
    }
}

TEST(ImageDestination, JpegQualityChangesTheFile)
{
    testsupport::ScratchDir dir;
    // A real photograph is used because a flat colour compresses to almost nothing at any quality,
    // which would hide the difference.
    const Picture photo =
        ImageSource(QString::fromStdString(testsupport::dataFile("rocket.jpg").string()))
            .createImage();
    const QString low = qpath(dir.file("low.jpg"));
    const QString high = qpath(dir.file("high.jpg"));
    ASSERT_TRUE(save(low, UniformType::jpeg, photo, {{ip::lossyCompressionQualityKey, 0.2}}));
    ASSERT_TRUE(save(high, UniformType::jpeg, photo, {{ip::lossyCompressionQualityKey, 1.0}}));
    // The low-quality file must be less than half the size of the high-quality one.
    EXPECT_LT(QFileInfo(low).size() * 2, QFileInfo(high).size());
}

TEST(ImageDestination, KeepsTransparencyAndDropsAlphaWhenOpaque)
{
    // Bytes are RGBA, 4 per pixel. Zero-filled means every pixel starts fully transparent.
    std::vector<std::uint8_t> pixels(40 * 40 * 4, 0); // transparent black
    pixels[3] = 255;                                  // one opaque black pixel
    pixels[4] = 64, pixels[7] = 128;                  // one half-transparent red pixel
    const Picture transparent = Picture::fromPixels(40, 40, 8, pixels);

    testsupport::ScratchDir dir;
    const QString withAlpha = qpath(dir.file("alpha.png"));
    ASSERT_TRUE(save(withAlpha, UniformType::png, transparent));
    const Picture back = ImageSource(withAlpha).createImage();
    // PNG stores straight alpha, so red 64 at alpha 128 goes out as about 127 and is scaled back
    // to 64, give or take one from rounding.
    EXPECT_NEAR(back.row<std::uint8_t>(0)[4], 64, 1); // premultiplied again on reading
    EXPECT_EQ(back.row<std::uint8_t>(0)[7], 128);
    // Row 5, pixel 0 was never touched, so its alpha must still be 0.
    EXPECT_EQ(back.row<std::uint8_t>(5)[3], 0);

    const QString opaque = qpath(dir.file("opaque.png"));
    ASSERT_TRUE(save(opaque, UniformType::png, fixtures::solidPicture(40, 40, 1, 2, 3)));
    // An all-opaque picture is saved without an alpha channel, so reading it reports no alpha.
    EXPECT_FALSE(ImageSource(opaque).properties().value(ip::hasAlphaKey).toBool());
}

TEST(ImageDestination, KeepsTheColourProfile)
{
    const ColorSpace displayP3 = ColorSpace::fromQColorSpace(QColorSpace::DisplayP3);
    testsupport::ScratchDir dir;
    for (const QString& type :
         {UniformType::jpeg, UniformType::png, UniformType::tiff, UniformType::jpeg2000}) {
        SCOPED_TRACE(type.toStdString());
        const QString path =
            qpath(dir.file("p3." + UniformType::preferredExtension(type).toStdString()));
        // EXIF metadata is written alongside the profile, so the profile has to survive the
        // metadata step too.
        const QVariantMap properties{{ip::exifGroup, QVariantMap{{"FNumber", 4.0}}}};
        ASSERT_TRUE(save(path, type,
                         fixtures::solidPicture(40, 40, 5, 6, 7).withColorSpace(displayP3),
                         properties));
        EXPECT_EQ(ImageSource(path).createImage().colorSpace(), displayP3);
    }
}

TEST(ImageDestination, RefusesWhatItCannotWrite)
{
    testsupport::ScratchDir dir;
    QString error;
    // Camera raw can be read but not written. The refusal must name the reason in words.
    EXPECT_FALSE(save(qpath(dir.file("a.nef")), UniformType::cameraRaw,
                      fixtures::solidPicture(40, 40, 0, 0, 0), {}, &error));
    EXPECT_TRUE(error.contains("cannot be saved")) << error.toStdString();
    // A null Picture is refused with some message, whatever its wording.
    EXPECT_FALSE(save(qpath(dir.file("a.png")), UniformType::png, Picture(), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // This 16 × 64 picture is refused for JPEG 2000, and the message names the format.
    EXPECT_FALSE(save(qpath(dir.file("a.jp2")), UniformType::jpeg2000,
                      fixtures::solidPicture(16, 64, 0, 0, 0), {}, &error));
    EXPECT_TRUE(error.contains("JPEG 2000")) << error.toStdString();
    // Wider than the format allows: refused before the encoder, which would end the program.
    EXPECT_FALSE(save(qpath(dir.file("wide.jpg")), UniformType::jpeg,
                      fixtures::solidPicture(65501, 1, 0, 0, 0), {}, &error));
    EXPECT_TRUE(error.contains("JPEG")) << error.toStdString();
    // None of the refused saves may leave any file behind, not even a hidden temporary.
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// Tests run as root, whom permission bits do not stop, so a missing folder stands for a folder
// that cannot be written: the parent of the target is a regular file.
TEST(ImageDestination, FolderThatCannotHoldTheFileGivesAnError)
{
    testsupport::ScratchDir dir;
    // A regular file sits where the target's folder should be, so the path below it cannot exist.
    fixtures::writeText(dir.file("plain-file"), "not a folder");
    QString error;
    EXPECT_FALSE(save(qpath(dir.file("plain-file") / "photo.jpg"), UniformType::jpeg,
                      fixtures::solidPicture(40, 40, 0, 0, 0), {}, &error));
    EXPECT_TRUE(error.contains("folder")) << error.toStdString();
    // The blocking file keeps its contents, so a failed save does not write over what stands in
    // its way.
    EXPECT_EQ(fixtures::readBytes(dir.file("plain-file")), "not a folder");
}

// A write that fails half way (here: the file-size limit, which stops root as it stops anyone,
// standing for a full disk) leaves the old file whole and no temporary file behind.
TEST(ImageDestination, FailedSaveLeavesTheOldFileUntouched)
{
    testsupport::ScratchDir dir;
    const auto target = dir.file("photo.tif");
    // A valid earlier save gives an old file whose exact bytes can be compared afterwards.
    ASSERT_TRUE(save(qpath(target), UniformType::tiff, fixtures::solidPicture(40, 40, 1, 2, 3)));
    const std::string before = fixtures::readBytes(target);

    QString error;
    bool saved = true;
    {
        // The limit lives only inside this block, so it is lifted before the checks read the files
        // back.
        const FileSizeLimit limit(4096);
        saved = save(qpath(target), UniformType::tiff, deepPicture(), {{ip::depthKey, 16}}, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains("photo.tif")) << error.toStdString();
    EXPECT_TRUE(error.contains("the file would be too large")) << error.toStdString();
    // The message must be one line that names the file and gives a readable reason.
    EXPECT_FALSE(error.contains('\n')) << error.toStdString();
    EXPECT_EQ(fixtures::readBytes(target), before);
    // Only the original file remains, so the temporary written before the failure was removed.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"photo.tif"});
}

TEST(ImageDestination, ReplacingKeepsTheOldPermissions)
{
    testsupport::ScratchDir dir;
    const QString target = qpath(dir.file("shared.png"));
    ASSERT_TRUE(save(target, UniformType::png, fixtures::solidPicture(40, 40, 1, 2, 3)));
    // These flags amount to mode 0664. Setting them on the first file lets the test see whether
    // the replacement inherits them.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                             QFileDevice::ReadOther;
    QFile::setPermissions(target, permissions);
    ASSERT_TRUE(save(target, UniformType::png, fixtures::solidPicture(40, 40, 9, 9, 9)));
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077); // leaves out the "User" flags
    EXPECT_EQ(QFileInfo(target).permissions() & ownerGroupOther, permissions);
    // Red 9 rather than 1 shows the content really was replaced, not merely left alone with its
    // mode.
    EXPECT_NEAR(fixtures::pixelAt(ImageSource(target).createImage(), 0, 0).red, 9.0 / 255, 1e-6);
}

TEST(ImageDestination, ReadOnlyTargetIsRefusedAndLeftAlone)
{
    testsupport::ScratchDir dir;
    const auto target = dir.file("kept.png");
    ASSERT_TRUE(save(qpath(target), UniformType::png, fixtures::solidPicture(40, 40, 1, 2, 3)));
    // Mode 0444 makes the file read-only for everyone. The refusal must leave both its bytes and
    // the folder listing as they were.
    chmod(target.c_str(), 0444);
    const std::string before = fixtures::readBytes(target);
    QString error;
    EXPECT_FALSE(
        save(qpath(target), UniformType::png, fixtures::solidPicture(40, 40, 9, 9, 9), {}, &error));
    EXPECT_TRUE(error.contains("permission was denied")) << error.toStdString();
    EXPECT_EQ(fixtures::readBytes(target), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"kept.png"});
}

TEST(ImageDestination, LinkIsWrittenThroughAndTheFileKeepsItsPermissionsAndOwner)
{
    testsupport::ScratchDir dir;
    const auto file = dir.file("photo.png");
    const auto link = dir.file("link.png");
    ASSERT_TRUE(save(qpath(file), UniformType::png, fixtures::solidPicture(40, 40, 1, 2, 3)));
    chmod(file.c_str(), 0640);
    const bool root = geteuid() == 0;
    // Only root can hand the file to another owner id, so the owner is changed, and later checked,
    // only when running as root.
    if (root) {
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    }
    // The link holds just the file name, so it resolves relative to the scratch folder.
    std::filesystem::create_symlink(file.filename(), link);

    ASSERT_TRUE(save(qpath(link), UniformType::png, fixtures::solidPicture(40, 40, 9, 9, 9)));
    // The link must still be a link: the save wrote through it to the file instead of replacing it
    // with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NEAR(fixtures::pixelAt(ImageSource(qpath(file)).createImage(), 0, 0).red, 9.0 / 255,
                1e-6);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // Masking with 07777 compares the permission, set-id and sticky bits, and leaves out the
    // file-type bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(status.st_gid, 65534u);
    }
}

TEST(ImageDestination, LeftoversOfKilledSavesAreRemovedByTheNextSave)
{
    // `old` backdates the file, `locked` holds an exclusive flock on it, and `removed` is whether
    // the next save should delete it.
    struct Leftover {
        const char* name;
        bool old;
        bool locked; // another save is still writing it
        bool removed;
    };
    // Only an old, unlocked file with the ".saving-" prefix and a six-character suffix is expected
    // to go. A fresh one, a locked one, one with any other suffix, and an ordinary picture all
    // stay.
    const Leftover leftovers[] = {
        {".saving-a1B2c3.png", true, false, true},   {".saving-d4E5f6.tif", true, true, false},
        {".saving-g7H8i9.jpg", false, false, false}, // just made, not locked yet
        {".saving-notours.png", true, false, false}, {"holiday.png", true, false, false},
    };
    testsupport::ScratchDir dir;
    std::vector<int> locks;
    for (const Leftover& leftover : leftovers) {
        const auto path = dir.file(leftover.name);
        fixtures::writeText(path, "half a picture");
        if (leftover.old) {
            // Both the access and modification times are set two minutes back, which is old enough
            // for the cleanup to treat the file as abandoned.
            const timeval twoMinutesAgo[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
            utimes(path.c_str(), twoMinutesAgo);
        }
        if (leftover.locked) {
            // flock locks belong to an open file description, so a lock held through this
            // descriptor conflicts with one the save tries through its own, even within the same
            // process.
            locks.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
            flock(locks.back(), LOCK_EX);
        }
    }
    // Saving an unrelated file in the same folder is what triggers the cleanup of leftovers.
    ASSERT_TRUE(save(qpath(dir.file("new.png")), UniformType::png,
                     fixtures::solidPicture(40, 40, 1, 2, 3)));
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(std::filesystem::exists(dir.file(leftover.name)), !leftover.removed)
            << leftover.name;
    }
    // The locks are released only after the checks, so the locked leftover stays locked throughout
    // the save.
    for (int lock : locks)
        close(lock);
}
