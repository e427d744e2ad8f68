// Display texts from image properties: exposure, focal length, ISO, flash, the enumerated tags,
// resolution and dates.
#include "app/imageinfo/DictionaryExif.h"

#include <gtest/gtest.h>

namespace {

// The key goes inside an "{Exif}" sub-map, where these functions look for the per-shot values.
QVariantMap exif(const QString& key, const QVariant& value)
{
    return {{"{Exif}", QVariantMap{{key, value}}}};
}

// An invalid value stands for properties with no "{Exif}" map at all.
struct TextCase {
    QVariant value;
    QString text; // null for no text
};

// Both the text and its nullness are compared, so an empty text cannot pass for a null one or the
// reverse.
void expectTexts(const char* key, QString (*function)(const QVariantMap&),
                 std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases) {
        const QVariantMap properties = c.value.isValid() ? exif(key, c.value) : QVariantMap();
        const QString text = function(properties);
        EXPECT_EQ(text, c.text) << key << " " << c.value.toString().toStdString();
        EXPECT_EQ(text.isNull(), c.text.isNull()) << key << " " << c.value.toString().toStdString();
    }
}

TEST(DictionaryExifTest, ExposureFocalLengthAndIso)
{
    // Times under a second show as 1 over the rounded reciprocal: 0.3 gives 1/3.333, so "1/3".
    // Longer times show whole seconds, so 30.4 gives "30". Zero and negative times give no text.
    expectTexts("ExposureTime", DictionaryExif::exposureTimeString,
                {{0.004, "1/250 sec"},
                 {1.0 / 60, "1/60 sec"},
                 {0.3, "1/3 sec"},
                 {2.0, "2 sec"},
                 {1, "1 sec"},
                 {30.4, "30 sec"},
                 {0, QString()},
                 {-1, QString()},
                 {{}, QString()}});
    // Strings and numbers are both accepted. The cases fix "24.1234567" to "24.123" and "123456.7"
    // to "123456", and drop a near-zero fraction, so "35.00000001" gives "35".
    expectTexts("FocalLength", DictionaryExif::focalLengthTrimmed,
                {{"35.00000001", "35"},
                 {35.00000001, "35"},
                 {"100.0001", "100"},
                 {4.5, "4.5"},
                 {50, "50"},
                 {"24.1234567", "24.123"},
                 {"123456.7", "123456"},
                 {"1234567", "1234567"},
                 {{}, QString()}});
    // For a list, the first entry is shown; a plain number is also accepted; an empty list gives
    // no text.
    expectTexts("ISOSpeedRatings", DictionaryExif::ISO,
                {{QVariantList{100}, "100"},
                 {QVariantList{200, 400}, "200"},
                 {800, "800"},
                 {QVariantList{}, QString()},
                 {{}, QString()}});
    expectTexts("ApertureValue", DictionaryExif::aperture, {{2.97, "2.97"}, {{}, QString()}});
}

TEST(DictionaryExifTest, FlashAndEnumeratedTags)
{
    // The flash fired when the tag's lowest bit is set: 16 is "off, did not fire".
    expectTexts("Flash", DictionaryExif::flashFiredString,
                {{0, "No"}, {1, "Yes"}, {16, "No"}, {25, "Yes"}, {{}, QString()}});
    // Codes outside 0 to 2 give no text rather than a placeholder.
    expectTexts("ExposureMode", DictionaryExif::exposureModeString,
                {{0, "Auto exposure"},
                 {1, "Manual exposure"},
                 {2, "Auto bracket"},
                 {3, QString()},
                 {-1, QString()},
                 {{}, QString()}});
    expectTexts("ExposureProgram", DictionaryExif::exposureProgramString,
                {{0, "Not defined"},
                 {2, "Normal program"},
                 {8, "Landscape mode"},
                 {9, QString()},
                 {{}, QString()}});
    // 255 is named "Other", apart from the small codes.
    expectTexts("MeteringMode", DictionaryExif::meteringModeString,
                {{0, "Unknown"},
                 {2, "Center-weighted average"},
                 {5, "Pattern"},
                 {6, "Partial"},
                 {255, "Other"},
                 {{}, QString()}});
}

// A missing or zero DPI falls back to "72.0", and values show one decimal, so 240.26 gives
// "240.3". DPI, colour model and profile name are read at the top level, while maker and model sit
// under "{TIFF}".
TEST(DictionaryExifTest, ResolutionCameraAndColour)
{
    EXPECT_EQ(DictionaryExif::dpiWidthString({}), "72.0");
    EXPECT_EQ(DictionaryExif::dpiWidthString({{"DPIWidth", 0}}), "72.0");
    EXPECT_EQ(DictionaryExif::dpiWidthString({{"DPIWidth", 300}}), "300.0");
    EXPECT_EQ(DictionaryExif::dpiHeightString({{"DPIHeight", 240.26}}), "240.3");
    const QVariantMap properties{{"{TIFF}", QVariantMap{{"Make", "Maker"}, {"Model", "Model 1"}}},
                                 {"ColorModel", "RGB"},
                                 {"ProfileName", "sRGB"}};
    EXPECT_EQ(DictionaryExif::cameraMaker(properties), "Maker");
    EXPECT_EQ(DictionaryExif::cameraModel(properties), "Model 1");
    EXPECT_EQ(DictionaryExif::colorModel(properties), "RGB");
    EXPECT_EQ(DictionaryExif::profileName(properties), "sRGB");
    EXPECT_TRUE(DictionaryExif::cameraModel({}).isNull());
}

// The Exif digitised time in its colon-separated form is preferred. An unreadable Exif value falls
// back to the TIFF DateTime, and a dash-separated Exif value with no TIFF date gives no date.
// dateString is empty exactly when there is no date.
TEST(DictionaryExifTest, CreationDateFromExifElseTiff)
{
    const QDateTime digitised(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime tiffTime(QDate(2019, 5, 6), QTime(7, 8, 9));
    const struct {
        QVariant exifDate, tiffDate;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2020:01:02 03:04:05", "2019:05:06 07:08:09", digitised},
        {{}, "2019:05:06 07:08:09", tiffTime},
        {"garbage", "2019:05:06 07:08:09", tiffTime},
        {"2020-01-02 03:04:05", {}, std::nullopt},
        {{}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        QVariantMap properties;
        if (c.exifDate.isValid())
            properties.insert("{Exif}", QVariantMap{{"DateTimeDigitized", c.exifDate}});
        if (c.tiffDate.isValid())
            properties.insert("{TIFF}", QVariantMap{{"DateTime", c.tiffDate}});
        EXPECT_EQ(DictionaryExif::creationDate(properties), c.expected)
            << c.exifDate.toString().toStdString();
        EXPECT_EQ(DictionaryExif::dateString(properties).isEmpty(), !c.expected.has_value());
    }
    // The displayed date includes the time with its seconds.
    EXPECT_TRUE(DictionaryExif::dateString(exif("DateTimeDigitized", "2020:01:02 03:04:05"))
                    .contains("03:04:05"));
}

} // namespace
