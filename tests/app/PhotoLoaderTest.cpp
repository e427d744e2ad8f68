// Reading a photo for the window: the picture upright at the file's depth, the kept properties,
// and the two kinds of failure (nothing to read at the path, a file without a readable picture).
#include "PhotoFiles.h"

#include "app/opening/OpenedImageProperties.h"
#include "app/opening/PhotoLoader.h"
#include "platform/foundation/Bundle.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"
#include "support/TestData.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

namespace ip = ImageProperties;

// A path inside the scratch folder as a QString. The file itself is not created.
QString scratchPath(const testsupport::ScratchDir& scratch, const char* name)
{
    return QString::fromStdString(scratch.file(name).string());
}

// cleaned drops orientation and the alpha flag, and writes the given software name into the TIFF
// group. It keeps the TIFF group's other keys.
TEST(OpenedImageProperties, OrientationAndAlphaGoAndTiffNamesThisProgram)
{
    // The TIFF group carries its own orientation 6, and the expected TIFF maps leave it out. So
    // orientation must go from the group as well as from the top level.
    const QVariantMap camera{{"Model", "X100"}, {ip::orientationKey, 6}};
    struct Case {
        const char* name;
        QVariantMap properties;
        QVariantMap tiff;
    };
    const Case cases[] = {
        {"both orientations and the alpha flag",
         {{ip::orientationKey, 6},
          {ip::hasAlphaKey, false},
          {ip::tiffGroup, camera},
          {ip::depthKey, 8}},
         {{"Model", "X100"}, {ip::softwareKey, "Quorvel 9.9"}}},
        {"no {TIFF} at all", {{ip::depthKey, 16}}, {{ip::softwareKey, "Quorvel 9.9"}}},
        {"an older Software replaced",
         {{ip::tiffGroup, QVariantMap{{ip::softwareKey, "Other 1.0"}}}},
         {{ip::softwareKey, "Quorvel 9.9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap kept = OpenedImageProperties::cleaned(c.properties, "Quorvel 9.9");
        EXPECT_FALSE(kept.contains(ip::orientationKey));
        EXPECT_FALSE(kept.contains(ip::hasAlphaKey));
        // With no TIFF group in the input, the result has one that holds only the software name.
        EXPECT_EQ(kept.value(ip::tiffGroup).toMap(), c.tiff);
        // Every other key stays as the file gave it.
        EXPECT_EQ(kept.value(ip::depthKey), c.properties.value(ip::depthKey));
    }
    // The software name is the program's name followed by the bundle's short version.
    EXPECT_EQ(OpenedImageProperties::software(), "Quorvel " + Bundle::shortVersion());
}

TEST(PhotoLoader, ReadsPhotosUprightAtTheirDepthWithTheirProperties)
{
    testsupport::ScratchDir scratch;
    const QVariantMap exif{{ip::exifGroup, QVariantMap{{"ISOSpeedRatings", QVariantList{400}}}}};
    QVariantMap turned = exif;
    turned.insert(ip::orientationKey, 6);
    struct Case {
        const char* name;
        QString path;
        int orientation, depth; // as the file states them
        QSize size;
        QString type;
    };
    // Orientation 6 swaps the sides, so the stored 40×20 comes back upright as 20×40. The TIFF is
    // written without orientation and is expected to report 1.
    const Case cases[] = {
        {"JPEG turned by EXIF orientation 6",
         photofiles::write(scratchPath(scratch, "turned.jpg"), UniformType::jpeg,
                           photofiles::redOverBlue(40, 20), turned),
         6,
         8,
         {20, 40},
         UniformType::jpeg},
        {"16-bit TIFF",
         photofiles::write(scratchPath(scratch, "deep.tif"), UniformType::tiff,
                           photofiles::redOverBlue(40, 20, 16), exif),
         1,
         16,
         {40, 20},
         UniformType::tiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedPhoto photo = PhotoLoader::load(c.path);
        // The loader's error text is printed if the load fails.
        ASSERT_TRUE(photo.succeeded()) << photo.errorString.toStdString();
        EXPECT_EQ(photo.orientation, c.orientation);
        EXPECT_EQ(photo.depth, c.depth);
        EXPECT_EQ(photo.picture.bitsPerComponent(), c.depth);
        EXPECT_EQ(photo.picture.size(), c.size);
        EXPECT_EQ(photo.typeIdentifier, c.type);
        // The picture is already upright, so no orientation is left in either place to turn it a
        // second time.
        EXPECT_FALSE(photo.properties.contains(ip::orientationKey));
        EXPECT_FALSE(photo.properties.value(ip::tiffGroup).toMap().contains(ip::orientationKey));
        EXPECT_EQ(photo.properties.value(ip::tiffGroup).toMap().value(ip::softwareKey),
                  OpenedImageProperties::software());
        // The EXIF group written into the file survives the load.
        EXPECT_EQ(photo.properties.value(ip::exifGroup).toMap().value("ISOSpeedRatings").toList(),
                  QVariantList{400});
    }
    // Turned once only: the stored top (red) is on the right of the upright picture.
    const LoadedPhoto upright = PhotoLoader::load(cases[0].path);
    // Orientation 6 puts the stored top (rows 0 to 9, red) at the right, x 10 to 19, and the blue
    // half at the left, x 0 to 9. Turning twice or not at all would put red elsewhere.
    EXPECT_TRUE(photofiles::isRedAt(upright.picture, 17, 20));
    EXPECT_TRUE(photofiles::isBlueAt(upright.picture, 2, 20));
}

TEST(PhotoLoader, TellsAPathWithNothingToReadFromAFileWithoutAPicture)
{
    testsupport::ScratchDir scratch;
    // Makes a real folder, which the loader must treat as having nothing to read.
    QDir(QString::fromStdString(scratch.path().string())).mkdir("folder");
    struct Case {
        const char* name;
        QString path;
        LoadedPhoto::Failure failure;
    };
    // Folders and missing paths are NoSource. Files that exist but hold no readable picture are
    // NoImage.
    const Case cases[] = {
        {"a folder", scratchPath(scratch, "folder"), LoadedPhoto::Failure::NoSource},
        {"a missing file", scratchPath(scratch, "gone.jpg"), LoadedPhoto::Failure::NoSource},
        {"a text file named .jpg", photofiles::textFile(scratchPath(scratch, "notes.jpg")),
         LoadedPhoto::Failure::NoImage},
        {"a JPEG cut short",
         photofiles::truncatedJpeg(scratchPath(scratch, "cut.jpg"),
                                   photofiles::redOverBlue(64, 48)),
         LoadedPhoto::Failure::NoImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedPhoto photo = PhotoLoader::load(c.path);
        EXPECT_EQ(photo.failure, c.failure);
        // Every failure leaves a null picture, an error text and no properties.
        EXPECT_TRUE(photo.picture.isNull());
        EXPECT_FALSE(photo.errorString.isEmpty());
        EXPECT_TRUE(photo.properties.isEmpty());
    }
}

} // namespace
