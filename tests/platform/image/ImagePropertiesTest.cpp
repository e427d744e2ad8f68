// The image properties dictionary written with a picture and read back, for every type that
// holds metadata; and what the dictionary reads from a camera-style file.
#include "ImageFixtures.h"

#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"
#include "platform/image/UniformType.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

using fixtures::qpath;
namespace ip = ImageProperties;

namespace {

QVariantMap cameraProperties()
{
    // The values mix plain numbers, lists, a date string and non-ASCII UTF-8 text, so each kind of
    // value must survive the round trip.
    const QVariantMap exif{
        {"ExposureTime", 0.004},
        {"FNumber", 2.8},
        {"ISOSpeedRatings", QVariantList{200}},
        {"ExifVersion", QVariantList{2, 3, 1}},
        {"DateTimeOriginal", "2021:06:05 14:30:00"},
        {"FocalLenIn35mmFilm", 35},
        {"UserComment", QString::fromUtf8("Tour Eiffel, été")},
    };
    const QVariantMap tiff{
        {"Make", "Quorvel Optics"},
        {"Model", "QX-1"},
        {"Software", "Quorvel 1.0"},
    };
    const QVariantMap gps{
        {"Latitude", 48.8583},
        {"LatitudeRef", "N"},
        {"Longitude", 2.2945},
        {"LongitudeRef", "E"},
        {"Altitude", 35.5},
        {"TimeStamp", "12:34:56"},
        {"GPSVersion", QVariantList{2, 2, 0, 0}},
    };
    const QVariantMap iptc{
        {"Keywords", QStringList{"tower", "Paris"}},
        {"City", "Paris"},
        {"Caption/Abstract", QString::fromUtf8("Vue générale")},
    };
    // Each group is nested under its own group key, not merged into the top level.
    return {
        {ip::exifGroup, exif}, {ip::tiffGroup, tiff}, {ip::gpsGroup, gps}, {ip::iptcGroup, iptc}};
}

void expectCameraProperties(const QVariantMap& read)
{
    const QVariantMap exif = read.value(ip::exifGroup).toMap();
    EXPECT_DOUBLE_EQ(exif.value("ExposureTime").toDouble(), 0.004);
    EXPECT_DOUBLE_EQ(exif.value("FNumber").toDouble(), 2.8);
    EXPECT_EQ(exif.value("ISOSpeedRatings").toList(), QVariantList{200});
    EXPECT_EQ(exif.value("ExifVersion").toList(), (QVariantList{2, 3, 1}));
    EXPECT_EQ(exif.value("DateTimeOriginal").toString(), "2021:06:05 14:30:00");
    EXPECT_EQ(exif.value("FocalLenIn35mmFilm").toInt(), 35);
    EXPECT_EQ(exif.value("UserComment").toString(), QString::fromUtf8("Tour Eiffel, été"));
    // PixelXDimension is not among the written properties but must read back as 40: the size is
    // filled in from the saved picture.
    EXPECT_EQ(exif.value("PixelXDimension").toInt(), 40); // the saved picture's size

    const QVariantMap tiff = read.value(ip::tiffGroup).toMap();
    EXPECT_EQ(tiff.value("Make").toString(), "Quorvel Optics");
    EXPECT_EQ(tiff.value("Model").toString(), "QX-1");
    EXPECT_EQ(tiff.value("Software").toString(), "Quorvel 1.0");

    const QVariantMap gps = read.value(ip::gpsGroup).toMap();
    // The tolerance allows for GPS coordinates being stored as rationals in EXIF. 35.5 is exact as
    // 71/2, so Altitude is compared exactly.
    EXPECT_NEAR(gps.value("Latitude").toDouble(), 48.8583, 1e-6);
    EXPECT_EQ(gps.value("LatitudeRef").toString(), "N");
    EXPECT_NEAR(gps.value("Longitude").toDouble(), 2.2945, 1e-6);
    EXPECT_DOUBLE_EQ(gps.value("Altitude").toDouble(), 35.5);
    EXPECT_EQ(gps.value("TimeStamp").toString(), "12:34:56");
    EXPECT_EQ(gps.value("GPSVersion").toList(), (QVariantList{2, 2, 0, 0}));

    const QVariantMap iptc = read.value(ip::iptcGroup).toMap();
    EXPECT_EQ(iptc.value("Keywords").toStringList(), (QStringList{"tower", "Paris"}));
    EXPECT_EQ(iptc.value("City").toString(), "Paris");
    EXPECT_EQ(iptc.value("Caption/Abstract").toString(), QString::fromUtf8("Vue générale"));
}

} // namespace

TEST(ImageProperties, WrittenWithEachTypeAndReadBack)
{
    testsupport::ScratchDir dir;
    for (const QString& type :
         {UniformType::jpeg, UniformType::png, UniformType::tiff, UniformType::jpeg2000}) {
        SCOPED_TRACE(type.toStdString());
        const QString path =
            qpath(dir.file("camera." + UniformType::preferredExtension(type).toStdString()));
        ImageDestination destination(path, type);
        destination.addImage(fixtures::solidPicture(40, 40, 90, 120, 200), cameraProperties());
        // The properties are handed over with addImage, and nothing reaches the file until
        // finalize.
        ASSERT_TRUE(destination.finalize()) << destination.errorString().toStdString();

        const ImageSource source(path);
        ASSERT_TRUE(source.isValid()) << source.errorString().toStdString();
        expectCameraProperties(source.properties());
    }
}

TEST(ImageProperties, ReportsPictureFactsAtTheTopLevel)
{
    testsupport::ScratchDir dir;
    const auto path = dir.file("facts.tif");
    // A 30 × 20 picture with four 16-bit channels, written by OpenImageIO rather than by
    // ImageDestination.
    OIIO::ImageBuf image = fixtures::markedImage(30, 20, 4, OIIO::TypeDesc::UINT16);
    image.specmod().attribute("XResolution", 300.0f);
    image.specmod().attribute("YResolution", 300.0f);
    image.specmod().attribute("ResolutionUnit", "in");
    fixtures::write(image, path);

    const QVariantMap properties = ImageSource(qpath(path)).properties();
    EXPECT_EQ(properties.value(ip::pixelWidthKey).toInt(), 30);
    EXPECT_EQ(properties.value(ip::pixelHeightKey).toInt(), 20);
    EXPECT_EQ(properties.value(ip::depthKey).toInt(), 16);
    EXPECT_TRUE(properties.value(ip::hasAlphaKey).toBool());
    EXPECT_EQ(properties.value(ip::colorModelKey).toString(), "RGB");
    EXPECT_DOUBLE_EQ(properties.value(ip::dpiWidthKey).toDouble(), 300.0);
    // A missing orientation counts as 1 here, so the check passes whether or not the key is
    // present.
    EXPECT_EQ(properties.value(ip::orientationKey, 1).toInt(), 1);
}

TEST(ImageProperties, WritesTheOrientationItIsGivenAndNothingWhenRemoved)
{
    testsupport::ScratchDir dir;
    const QString turned = qpath(dir.file("turned.jpg"));
    ImageDestination withOrientation(turned, UniformType::jpeg);
    withOrientation.addImage(fixtures::solidPicture(40, 20, 0, 0, 0), {{ip::orientationKey, 6}});
    ASSERT_TRUE(withOrientation.finalize());
    EXPECT_EQ(ImageSource(turned).orientation(), 6);

    // Removing the key covers the case where the dictionary carries no orientation at all.
    QVariantMap removed = cameraProperties();
    removed.remove(ip::orientationKey);
    const QString upright = qpath(dir.file("upright.jpg"));
    ImageDestination withoutOrientation(upright, UniformType::jpeg);
    withoutOrientation.addImage(fixtures::solidPicture(40, 20, 0, 0, 0), removed);
    ASSERT_TRUE(withoutOrientation.finalize());
    const ImageSource source(upright);
    EXPECT_EQ(source.orientation(), 1);
    // No orientation was given, so none appears at the top level or in the TIFF group; reading
    // still reports 1.
    EXPECT_FALSE(source.properties().contains(ip::orientationKey));
    EXPECT_FALSE(source.properties().value(ip::tiffGroup).toMap().contains("Orientation"));
}

TEST(ImageProperties, IgnoresEntriesThatFitNoTag)
{
    QVariantMap odd = cameraProperties();
    QVariantMap exif = odd.value(ip::exifGroup).toMap();
    // An unknown tag, a nested map, a list for MakerNote and a whole unknown group test entries
    // that no tag can take.
    exif.insert("NoSuchTag", 5);
    exif.insert("FNumber", QVariantMap{{"nested", 1}});
    exif.insert("MakerNote", QVariantList{1, 2, 3});
    odd.insert(ip::exifGroup, exif);
    QVariantMap tiff = odd.value(ip::tiffGroup).toMap();
    tiff.insert("Compression", 7); // the writer's choice, never the dictionary's
    odd.insert(ip::tiffGroup, tiff);
    odd.insert("{Unknown}", QVariantMap{{"Key", "value"}});

    testsupport::ScratchDir dir;
    const QString path = qpath(dir.file("odd.tif"));
    ImageDestination destination(path, UniformType::tiff);
    destination.addImage(fixtures::solidPicture(40, 40, 1, 2, 3), odd);
    ASSERT_TRUE(destination.finalize()) << destination.errorString().toStdString();
    const ImageSource source(path);
    const QVariantMap read = source.properties().value(ip::exifGroup).toMap();
    EXPECT_FALSE(read.contains("NoSuchTag"));
    // FNumber given as a nested map is dropped rather than written with a wrong value.
    EXPECT_FALSE(read.contains("FNumber"));
    EXPECT_DOUBLE_EQ(read.value("ExposureTime").toDouble(), 0.004);
    // A Compression entry in the dictionary has no effect; the file's compression is the writer's
    // own choice.
    EXPECT_NE(source.properties().value(ip::tiffGroup).toMap().value("Compression").toInt(), 7);
    EXPECT_FALSE(source.createImage().isNull());
}

TEST(ImageProperties, FileWithoutMetadataGivesOnlyPictureFacts)
{
    const QVariantMap properties =
        ip::readFromFile(QString::fromStdString(testsupport::dataFile("chelsea.png").string()));
    EXPECT_FALSE(properties.contains(ip::exifGroup));
    EXPECT_FALSE(properties.contains(ip::gpsGroup));
    QString error;
    // A missing file gives an empty map and sets a non-empty error.
    EXPECT_TRUE(ip::readFromFile("/no/such/file.jpg", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
