// The information bar: its texts, the zoom fed by value, modes, the empty bar without metadata,
// long texts with tooltips, the right strip's frame and the selection frame.
#include "app/imageinfo/TLImageInfoView.h"

#include "app/imageinfo/TLImageUtils.h"

#include <gtest/gtest.h>

namespace {

// Stored as 4000x3000 with orientation 6 and 8 bits per component; the focal length lies just
// above 35 so the text must round it, and 0.004 s is 1/250 s.
const QVariantMap cameraPhoto{
    {"PixelWidth", 4000},
    {"PixelHeight", 3000},
    {"Orientation", 6},
    {"Depth", 8},
    {"{Exif}", QVariantMap{{"ISOSpeedRatings", QVariantList{100}},
                           {"FocalLength", 35.00000001},
                           {"ExposureTime", 0.004}}},
};

TEST(TLImageInfoViewTest, TextsFromTheirParts)
{
    // The name field shows the zoom, not the name; the name only gates it, so an empty name or no
    // scale gives an empty text.
    EXPECT_EQ(TLImageInfoView::nameText("photo.jpg", 150), "Zoom: 150%");
    // A fractional scale keeps its one decimal instead of being rounded to a whole percent.
    EXPECT_EQ(TLImageInfoView::nameText("photo.jpg", 33.5), "Zoom: 33.5%");
    EXPECT_EQ(TLImageInfoView::nameText("", 150), "");
    EXPECT_EQ(TLImageInfoView::nameText("photo.jpg", std::nullopt), "");

    // Exposure 0.004 is written as the fraction 1/250 and 35.00000001 as 35mm.
    EXPECT_EQ(TLImageInfoView::photoInfoText(cameraPhoto), "ISO 100, 35mm, 1/250 sec");
    // Without a focal length that part and its comma are left out entirely.
    EXPECT_EQ(TLImageInfoView::photoInfoText(
                  {{"{Exif}", QVariantMap{{"ISOSpeedRatings", QVariantList{100}},
                                          {"ExposureTime", 1.0 / 60}}}}),
              "ISO 100, 1/60 sec");
    EXPECT_EQ(TLImageInfoView::photoInfoText({}), "");

    const QString bytes = TLImageUtils::stringFromByteCount(2'500'000);
    // Orientation 6 turns the picture upright, so the stored 4000x3000 is shown as 3000x4000.
    EXPECT_EQ(TLImageInfoView::dimensionsText(2'500'000, cameraPhoto),
              bytes + ", 3000x4000, 8-Bit");
    // Without pixel sizes the dimensions part is empty but both commas stay.
    EXPECT_EQ(TLImageInfoView::dimensionsText(2'500'000, {{"Depth", 16}}), bytes + ", , 16-Bit");
    // sizeText is the byte count followed by a comma.
    EXPECT_EQ(TLImageInfoView::sizeText(2'500'000), bytes + ",");
}

TEST(TLImageInfoViewTest, ZoomIsFedByValue)
{
    TLImageInfoView bar;
    bar.resize(900, 24);
    bar.setImageName("photo.jpg");
    bar.setMetadata(cameraPhoto);
    bar.setScalePercent(150.0);
    EXPECT_EQ(bar.nameTextField()->text(), "Zoom: 150%");

    // The text is overwritten by hand so the next call shows whether setScalePercent rewrites it.
    bar.nameTextField()->setText("untouched");
    bar.setScalePercent(150.0);
    EXPECT_EQ(bar.nameTextField()->text(), "untouched") << "an equal value changes nothing";
    bar.setScalePercent(75.0);
    EXPECT_EQ(bar.nameTextField()->text(), "Zoom: 75%");

    // Once the original file is reported missing, new scales no longer reach the name field.
    bar.setOriginalFileExists(false);
    bar.setScalePercent(50.0);
    EXPECT_EQ(bar.nameTextField()->text(), "Zoom: 75%") << "the name waits for the file";
}

TEST(TLImageInfoViewTest, FieldsWithAndWithoutMetadata)
{
    TLImageInfoView bar;
    bar.resize(900, 24);
    bar.setImageSize(2'500'000);
    bar.setMetadata(cameraPhoto);
    EXPECT_TRUE(bar.originalFileExists());
    EXPECT_EQ(bar.photoInfoTextField()->text(), "ISO 100, 35mm, 1/250 sec");
    EXPECT_TRUE(bar.dimensionsTextField()->text().endsWith("3000x4000, 8-Bit"));
    EXPECT_FALSE(bar.photoInfoSeparator()->isHidden());

    // A null metadata value through the key-path route clears every metadata field and hides the
    // separator.
    bar.observeValueForKeyPath("metadata", QVariant());
    EXPECT_EQ(bar.photoInfoTextField()->text(), "");
    EXPECT_EQ(bar.dimensionsTextField()->text(), "");
    EXPECT_EQ(bar.dateTextField()->text(), "");
    EXPECT_TRUE(bar.photoInfoSeparator()->isHidden());

    bar.observeValueForKeyPath("imageName", "photo.jpg");
    // Key paths reach the same setters as the direct calls; an int value of 200 gives "Zoom:
    // 200%".
    bar.observeValueForKeyPath("scalePercent", 200);
    EXPECT_EQ(bar.nameTextField()->text(), "Zoom: 200%");
    // An invalid value is ignored, so the file flag keeps its earlier true.
    bar.observeValueForKeyPath("originalFileExists", QVariant());
    EXPECT_TRUE(bar.originalFileExists()) << "a missing value leaves the flag";
}

TEST(TLImageInfoViewTest, OnlyKnownModes)
{
    TLImageInfoView bar;
    // Mode names are matched exactly, including case.
    for (const char* mode : {"List", "Group", "Groups", "Compare", "Image"}) {
        bar.setUIMode(mode);
        EXPECT_EQ(bar.UIMode(), mode);
    }
    // Lower case, empty and unknown names all fall back to "Image".
    for (const char* mode : {"image", "", "Other"}) {
        bar.setUIMode(mode);
        EXPECT_EQ(bar.UIMode(), "Image") << mode;
    }
}

TEST(TLImageInfoViewTest, FieldsCutByTheBarsEndShowTheirTextAsTooltip)
{
    // The bar is only 180 wide inside a shown window, so the layout really runs and real
    // visibility can be asked for.
    QWidget window;
    window.resize(400, 30);
    TLImageInfoView bar(&window);
    bar.resize(180, 24);
    window.show();
    bar.setImageName("photo.jpg");
    bar.setImageSize(2'500'000);
    bar.setMetadata(cameraPhoto);
    bar.setScalePercent(100.0);
    const QLabel* name = bar.nameTextField();
    EXPECT_TRUE(name->toolTip().isEmpty()) << "the first field fits";
    // The first field starts at least 8 points from the bar's left edge.
    EXPECT_GE(name->geometry().left(), 8);
    const QLabel* dimensions = bar.dimensionsTextField();
    // The dimensions field is clipped to the bar's right edge, and because its text is cut it
    // carries the full text as tooltip.
    EXPECT_LE(dimensions->geometry().right(), bar.width());
    EXPECT_EQ(dimensions->toolTip(), dimensions->text()) << "cut short by the bar's end";
    // The photo info field after it gets no room and is hidden.
    EXPECT_FALSE(bar.photoInfoTextField()->isVisible()) << "no room left";
}

TEST(TLImageInfoViewTest, RightStripWidensTheFrameWithinTheParent)
{
    QWidget parent;
    parent.resize(300, 100);
    TLImageInfoView bar(&parent);
    // setFrame takes a y-up rectangle: with a parent 100 tall, y 0 and height 24 become Qt top 100
    // - 0 - 24 = 76.
    bar.setFrame(geo::Rect(10, 0, 200, 24));
    EXPECT_EQ(bar.geometry(), QRect(10, 76, 200, 24));
    bar.setDrawsRightSpace(true);
    bar.setFrame(geo::Rect(10, 0, 200, 24));
    // With the right strip drawn, the requested 200 grows by 6 to 206.
    EXPECT_EQ(bar.width(), 206) << "the strip and one point more";
    // At x 100 a width of 198 plus 6 would pass the parent's 300, so the frame is pulled back to
    // end at 300.
    bar.setFrame(geo::Rect(100, 0, 198, 24));
    EXPECT_EQ(bar.geometry().right() + 1, 300) << "kept inside the parent";
    EXPECT_EQ(bar.rightEdgeRect(), geo::Rect(195, 8, 5, 16));
    EXPECT_EQ(bar.backgroundImageView()->width(), 196);
}

// The frame image is made when first needed and again only after the size changes.
TEST(TLImageInfoViewTest, SelectionFrameIsDrawnOncePerSize)
{
    TLImageInfoView bar;
    bar.resize(200, 30);
    bar.show();
    EXPECT_FALSE(bar.selectionImageView()->isVisibleTo(&bar));
    bar.setSelected(true);
    EXPECT_TRUE(bar.selectionImageView()->isVisibleTo(&bar));
    const SkinImage first = bar.selectionImageView()->image();
    ASSERT_FALSE(first.isNull());
    const QImage frame = first.toImage();
    // Pixel (1, 15) lies on the left edge line and must be exactly the selection colour; (100, 2)
    // lies above the inset and stays transparent.
    EXPECT_EQ(frame.pixelColor(1, 15).rgb(), TLImageInfoView::selectionColor().rgb())
        << "the line on the left edge";
    EXPECT_EQ(frame.pixelColor(100, 2).alpha(), 0) << "nothing above the inset";
    // Selecting again at the same size keeps the very same image.
    bar.setSelected(true);
    EXPECT_EQ(bar.selectionImageView()->image(), first);
    // A new width forces a new frame image.
    bar.resize(240, 30);
    EXPECT_NE(bar.selectionImageView()->image(), first);
    bar.setSelected(false);
    EXPECT_FALSE(bar.selectionImageView()->isVisibleTo(&bar));
}

} // namespace
