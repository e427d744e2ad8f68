// The EXIF panel on photos made at test time: the tabs and their order, the rows of a tab, how
// values read, and the groups a properties dictionary gives.
#include "export/TLExifViewController.h"

#include "export/ExifValueText.h"
#include "platform/image/ImageFixtures.h"
#include "platform/image/ImageSource.h"
#include "support/TestData.h"

#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Collects the tab labels left to right, so the order of the groups can be compared as one list.
QStringList tabTitles(const TLExifViewController& controller)
{
    QStringList titles;
    for (int index = 0; index < controller.tabView()->count(); ++index)
        titles << controller.tabView()->tabText(index);
    return titles;
}

// The row of the table whose name column is name; -1 when none.
int rowNamed(const QTableWidget& table, const QString& name)
{
    // Rows without a name cell are skipped rather than dereferenced.
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, 0) && table.item(row, 0)->text() == name)
            return row;
    return -1;
}

QString valueOf(const QTableWidget& table, const QString& name)
{
    const int row = rowNamed(table, name);
    // A missing row yields a marker text that no real value matches, so the expectation fails with
    // a readable value instead of touching a null item.
    return row < 0 ? QStringLiteral("<missing>") : table.item(row, 1)->text();
}

class TLExifViewControllerTest : public ::testing::Test {
protected:
    // Reads the photo's properties dictionary; an unreadable file fails the current test with the
    // source's error text but still returns whatever properties() gives.
    QVariantMap propertiesOf(const std::filesystem::path& path)
    {
        const ImageSource source(fixtures::qpath(path));
        EXPECT_TRUE(source.isValid()) << source.errorString().toStdString();
        return source.properties();
    }

    // Writes a small 16x12 three-channel 8-bit image, then sets camera, exposure, ISO, version and
    // GPS tags on it one at a time, so the file carries Exif, GPS and TIFF groups.
    std::filesystem::path jpegWithCameraAndPosition()
    {
        const auto path = scratch.file("camera.jpg");
        fixtures::write(fixtures::markedImage(16, 12, 3, OIIO::TypeDesc::UINT8), path);
        // The version is given as four numbers and latitude and longitude as triples of rationals,
        // in the form setExifTag takes.
        const std::pair<const char*, const char*> tags[] = {
            {"Exif.Image.Model", "Test Camera"},   {"Exif.Photo.ExposureTime", "1/250"},
            {"Exif.Photo.ISOSpeedRatings", "100"}, {"Exif.Photo.ExifVersion", "48 50 50 49"},
            {"Exif.GPSInfo.GPSLatitudeRef", "N"},  {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 30/1"},
            {"Exif.GPSInfo.GPSLongitudeRef", "E"}, {"Exif.GPSInfo.GPSLongitude", "2/1 21/1 0/1"},
        };
        for (const auto& [key, value] : tags)
            fixtures::setExifTag(path, key, value);
        return path;
    }

    // Each test gets its own fixture and so its own folder for the files it writes.
    testsupport::ScratchDir scratch;
};

TEST_F(TLExifViewControllerTest, CameraPhotoShowsItsGroupsInOrderWithReadableValues)
{
    TLExifViewController controller(propertiesOf(jpegWithCameraAndPosition()));
    controller.showEXIFInfo();
    ASSERT_NE(controller.tabView(), nullptr);
    // General comes first and the other groups follow in name order.
    EXPECT_EQ(tabTitles(controller), (QStringList{"General", "Exif", "GPS", "TIFF"}));
    EXPECT_EQ(controller.tabView()->currentIndex(), 0) << "General is selected first";

    // Index 1 is Exif by the order just checked; a tab's rows are filled only when it is selected,
    // as a later test shows, so it is chosen before its table is read.
    controller.tabView()->setCurrentIndex(1);
    const QTableWidget& exif = *controller.tabItem("Exif")->tableView();
    // The version list 2, 2, 1 reads with dots, and the exposure 1/250 reads as the decimal 0.004.
    EXPECT_EQ(valueOf(exif, "ExifVersion"), "2.2.1");
    EXPECT_EQ(valueOf(exif, "ExposureTime"), "0.004");
    EXPECT_EQ(valueOf(exif, "ISOSpeedRatings"), "100");
    EXPECT_EQ(exif.rowHeight(0), TLExifViewController::kRowHeight);
    // Collects the name column so its order can be compared with a sorted copy.
    QStringList names;
    for (int row = 0; row < exif.rowCount(); ++row)
        names << exif.item(row, 0)->text();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted) << "rows in name order";

    // Index 3 is TIFF and index 2 is GPS; each is selected before reading for the same reason as
    // the Exif tab.
    controller.tabView()->setCurrentIndex(3);
    EXPECT_EQ(valueOf(*controller.tabItem("TIFF")->tableView(), "Model"), "Test Camera");
    controller.tabView()->setCurrentIndex(2);
    EXPECT_EQ(valueOf(*controller.tabItem("GPS")->tableView(), "LatitudeRef"), "N");

    controller.hidePanel();
    EXPECT_FALSE(controller.exifPanel()->isVisible());
}

TEST_F(TLExifViewControllerTest, PhotoWithoutMetadataHasOnlyGeneral)
{
    // A PNG written without tags, so only plain entries such as the pixel size reach the
    // dictionary.
    const auto path = scratch.file("plain.png");
    fixtures::write(fixtures::markedImage(8, 6, 3, OIIO::TypeDesc::UINT8), path);
    TLExifViewController controller(propertiesOf(path));
    controller.showEXIFInfo();
    EXPECT_EQ(tabTitles(controller), QStringList{"General"});
    const QTableWidget& general = *controller.tabItem("General")->tableView();
    EXPECT_EQ(valueOf(general, "PixelWidth"), "8");
    EXPECT_EQ(valueOf(general, "PixelHeight"), "6");
}

TEST_F(TLExifViewControllerTest, OnlyTheSelectedTabHasRowsAndShowingAgainRebuildsTheTabs)
{
    // One braced group with two entries and one plain entry, giving the tabs General, with one row
    // for Depth, and Exif, with rows A and B.
    const QVariantMap properties{{"{Exif}", QVariantMap{{"A", 1}, {"B", 2}}}, {"Depth", 8}};
    TLExifViewController controller(properties);
    controller.showEXIFInfo();
    const QTableWidget* general = controller.tabItem("General")->tableView();
    const QTableWidget* exif = controller.tabItem("Exif")->tableView();
    EXPECT_EQ(controller.numberOfRowsInTableView(general), 1);
    // While not selected, the Exif tab reports no rows.
    EXPECT_EQ(controller.numberOfRowsInTableView(exif), 0);
    controller.tabView()->setCurrentIndex(1);
    EXPECT_EQ(controller.numberOfRowsInTableView(exif), 2);
    EXPECT_EQ(exif->rowCount(), 2) << "selecting a tab fills its table";
    // Rows count from 0, so row 1 is B with value 2, and row 2 lies past the end and gives empty
    // text.
    EXPECT_EQ(controller.tableViewObjectValue(exif, "value", 1), "2");
    EXPECT_EQ(controller.tableViewObjectValue(exif, "name", 1), "B");
    EXPECT_EQ(controller.tableViewObjectValue(exif, "value", 2), "") << "past the last row";

    // Showing again rebuilds the same two tabs and selects General once more.
    controller.showEXIFInfo();
    EXPECT_EQ(controller.tabView()->count(), 2);
    EXPECT_EQ(controller.tabView()->currentIndex(), 0);
}

TEST(ExifGroupsTest, GroupsFromTheTopLevel)
{
    const struct {
        const char* what;
        QVariantMap properties;
        QStringList names;
    } cases[] = {
        {"plain entries only", {{"Depth", 8}}, {"General"}},
        {"empty dictionary", {}, {"General"}},
        {"braces removed, General first, then plain order",
         {{"{TIFF}", QVariantMap{}},
          {"{Exif}", QVariantMap{}},
          {"{GPS}", QVariantMap{}},
          {"{8BIM}", QVariantMap{}}},
         {"General", "8BIM", "Exif", "GPS", "TIFF"}},
        {"the picture style is skipped",
         {{"{PictureStyle}", QVariantMap{{"x", 1}}}, {"{Exif}", QVariantMap{}}},
         {"General", "Exif"}},
        {"lower case sorts after upper case",
         {{"{exif}", QVariantMap{}}, {"{Zeta}", QVariantMap{}}},
         {"General", "Zeta", "exif"}},
    };
    // General leads, then group names with braces removed in plain code-point order, so 8BIM
    // precedes Exif and Zeta precedes exif; PictureStyle is never listed even when it has entries.
    for (const auto& c : cases)
        EXPECT_EQ(parceDictionary(c.properties).sortedNames, c.names) << c.what;

    // group() gives the plain top-level entries for General and the inner map for a braced group.
    const ExifGroups groups =
        parceDictionary({{"Depth", 8}, {"{Exif}", QVariantMap{{"ISO", 100}}}});
    EXPECT_EQ(groups.group("General"), (QVariantMap{{"Depth", 8}}));
    EXPECT_EQ(groups.group("Exif"), (QVariantMap{{"ISO", 100}}));
}

TEST(ExifValueTextTest, ValuesReadAsText)
{
    // Lists join with dots, doubles take their shortest decimal form so 35.0 reads 35, booleans
    // read 1, maps read as key: value joined by "; ", and an invalid value reads empty.
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QVariantList{2, 2, 1}, "2.2.1"},
        {QStringLiteral("Test Camera"), "Test Camera"},
        {0.004, "0.004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {35.0, "35"},
        {72, "72"},
        {true, "1"},
        {QVariantList{QStringLiteral("a"), 1.5}, "a.1.5"},
        {QVariantMap{{"k", 1}, {"l", "m"}}, "k: 1; l: m"},
        {QVariant(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExifValueText::text(c.value), c.text) << c.text.toStdString();

    // Both kinds of line break become single spaces.
    EXPECT_EQ(ExifValueText::oneLine("two\nlines\r\nand more"), "two lines and more");
    EXPECT_EQ(ExifValueText::tooltip("two\nlines"), "two\nlines");
    // A tooltip is given only for text with a line break or longer than kLongTextLength; one
    // character past that limit is enough.
    EXPECT_EQ(ExifValueText::tooltip("short"), "");
    const QString longText(ExifValueText::kLongTextLength + 1, QLatin1Char('x'));
    EXPECT_EQ(ExifValueText::tooltip(longText), longText);
}

TEST(ExifValueTextTest, LongAndMultiLineValuesShowOnOneLineWithTheFullTextAsTooltip)
{
    const QString comment = QStringLiteral("first line\nsecond line");
    // A single Exif entry, so its value lands in row 0, column 1, once the Exif tab is selected.
    TLExifViewController controller({{"{Exif}", QVariantMap{{"UserComment", comment}}}});
    controller.showEXIFInfo();
    controller.tabView()->setCurrentIndex(1);
    const QTableWidgetItem* cell = controller.tabItem("Exif")->tableView()->item(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "first line second line");
    EXPECT_EQ(cell->toolTip(), comment);
}

} // namespace
