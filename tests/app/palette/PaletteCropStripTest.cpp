// The palette's crop strip on a real crop view: the angle split between slider and coarse part,
// quarter turns and flips, the size fields with a locked proportion, the proportions popover and
// its watchers, and the reports to the delegate.
#include "../CropPictures.h"
#include "PaletteFixture.h"

#include "app/imageview/TLImageView.h"
#include "app/palette/CropProportionsPopover.h"
#include "app/palette/PaletteCropStrip.h"
#include "kit/QKTextView.h"
#include "kit/TLPopoverWindow.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>

using croptest::patternPicture;

namespace {

class PaletteCropStripTest : public PaletteFixture {
public:
    // The view gets a 60×40 picture with its crop tool on before the palette is attached to it.
    // The toolbar is made 900 px wide so its buttons are laid out. The delegate is cleared last,
    // so the setup's own reports are not counted by the tests.
    void SetUp() override
    {
        PaletteFixture::SetUp();
        view.resize(400, 300);
        view.setImage(patternPicture(60, 40, 8), false);
        view.setCropToolOn(true);
        palette->setImageView(&view);
        strip().cropToolbar()->resize(900, PaletteCropStrip::kHeight);
        strip().cropToolbar()->show();
        endEventTurn();
        delegate.clear();
    }
    // Rotations still pending are waited out and the popover is closed, so no window or watcher
    // outlives the test.
    void TearDown() override
    {
        view.waitForPendingRotations();
        strip().proportionsPopover()->close();
    }

    PaletteCropStrip& strip() { return palette->cropStrip(); }
    // The view turned by a gesture, as it reports it.
    void gestureTo(double angle)
    {
        // The view is turned first, and then the notification the strip listens for is posted with
        // the angle under "object", as a real gesture would report it.
        view.rotateImageForCropToAngle(angle);
        NotificationCenter::defaultCenter().post(PaletteCropStrip::kAngleDegreesChanged, &view,
                                                 {{QStringLiteral("object"), angle}});
    }
    // A size typed into a field and committed.
    void type(QKTextView* field, qint64 value)
    {
        // A start value followed by a posted notification acts as a committed edit of the field.
        field->setStartIntValue(value);
        field->postNotification();
    }
    void lockProportion(int code) { view.setProportionsConstrain(code); }
    TLButton* stripButton(const QString& name)
    {
        // The strip's buttons are searched for in the crop toolbar, not in the palette's column.
        auto* found = strip().cropToolbar()->findChild<TLButton*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A user's click on one of the strip's buttons.
    void press(const QString& name)
    {
        QTest::mouseClick(stripButton(name), Qt::LeftButton);
        // Closing the event turn after the click ends any undo step the click opened.
        endEventTurn();
    }

    TLImageView view;
};

TEST_F(PaletteCropStripTest, SliderAndSavedPartAlwaysAddUpToTheViewsAngle)
{
    gestureTo(47);
    // 47° splits into 20 on the slider and 27 in the saved part. Later, 75° splits into −15 and
    // 90. In both cases the two parts add up to the view's angle.
    EXPECT_EQ(strip().cropAngleSlider()->doubleValue(), 20);
    EXPECT_EQ(strip().savedAngle90(), 27);
    EXPECT_EQ(strip().rotationDegrees()->string(), QStringLiteral("20°"));
    // The slider back at 0 leaves the coarse part.
    strip().cropAngleSlider()->setDoubleValue(0);
    // The change handler is called directly after the value is set. The view is left at the saved
    // 27°.
    strip().angleCropSliderValueDidChange();
    EXPECT_DOUBLE_EQ(view.rotationAngle(), 27);

    gestureTo(75);
    EXPECT_EQ(strip().cropAngleSlider()->doubleValue(), -15);
    EXPECT_EQ(strip().savedAngle90(), 90);

    // The reset clears the saved part, the slider and the degrees label together.
    strip().resetCropRotationTool();
    EXPECT_EQ(strip().savedAngle90(), 0);
    EXPECT_EQ(strip().cropAngleSlider()->doubleValue(), 0);
    EXPECT_EQ(strip().rotationDegrees()->string(), QStringLiteral("0°"));
}

TEST_F(PaletteCropStripTest, QuarterTurnsMoveTheViewAndTheSplit)
{
    struct Row {
        double from;
        bool left;
        double to;
    };
    // Each row gives a starting angle set by gesture, the turn direction, and the angle the view
    // must reach.
    const Row rows[] = {
        {0, true, -90}, {-90, true, -180}, {170, false, -180}, {-180, true, 90}, {30, false, 90}};
    for (const Row& row : rows) {
        gestureTo(row.from);
        // Clearing the delegate after the gesture means each quarter turn must report
        // validateResizeble exactly once by itself.
        delegate.clear();
        press(row.left ? "rotateLeftButton" : "rotateRightButton");
        EXPECT_DOUBLE_EQ(view.rotationAngle(), row.to) << row.from;
        EXPECT_DOUBLE_EQ(strip().cropAngleSlider()->doubleValue() + strip().savedAngle90(), row.to)
            << row.from;
        EXPECT_EQ(delegate.count("validateResizeble"), 1) << row.from;
    }
    // After several turns the rotation speed has gone above 0.
    EXPECT_GE(strip().rotationSpeed(), 1u);
}

TEST_F(PaletteCropStripTest, FlipsMirrorTheView)
{
    press("flipHorizontallyButton");
    press("flipVerticallyButton");
    EXPECT_TRUE(view.isFlippedHorizontal());
    EXPECT_TRUE(view.isFlippedVertical());
    press("flipHorizontallyButton");
    EXPECT_FALSE(view.isFlippedHorizontal());
}

TEST_F(PaletteCropStripTest, LockedProportionSetsTheOtherSideAndFreeLeavesIt)
{
    QKTextView* width = strip().cropResolutionX();
    QKTextView* height = strip().cropResolutionY();
    struct Row {
        int code;
        bool typeWidth;
        qint64 typed;
        qint64 other; // the other field afterwards
    };
    // Code 5 turns a width of 1000 or 1001 into a height of 750, and a height of 300 into a width
    // of 400. Code 7 turns a width of 1600 into a height of 900. Code 0 leaves the other side as
    // it was.
    const Row rows[] = {
        {5, true, 1000, 750}, {5, true, 1001, 750}, {5, false, 300, 400},
        {7, true, 1600, 900}, {0, true, 1234, 77},  {0, false, 55, 1234},
    };
    for (const Row& row : rows) {
        lockProportion(row.code);
        // Both fields are reset to 1234×77 before each row, so the free rows can show the other
        // side unchanged.
        width->setStartIntValue(1234);
        height->setStartIntValue(77);
        delegate.clear();
        type(row.typeWidth ? width : height, row.typed);
        EXPECT_EQ((row.typeWidth ? height : width)->startIntValue(), row.other)
            << row.code << " " << row.typed;
        // Each committed size reports validateCrop once, whatever the proportion code.
        EXPECT_EQ(delegate.count("validateCrop"), 1);
    }
}

TEST_F(PaletteCropStripTest, ButtonsReportToTheDelegate)
{
    gestureTo(12);
    press("applyCropButton");
    // Applying the crop clears the saved angle part and the degrees label.
    EXPECT_EQ(strip().savedAngle90(), 0);
    EXPECT_EQ(strip().rotationDegrees()->string(), QStringLiteral("0°"));
    press("cancelCropButton");
    press("lockButton");
    press("proportionsComboBox");
    // The four presses report in the order they were made.
    EXPECT_EQ(delegate.names({"applyCrop", "cancelCrop", "lockProportions", "proportions"}),
              QStringList({"applyCrop", "cancelCrop", "lockProportions", "proportions"}));
}

TEST_F(PaletteCropStripTest, PopoverOpensAndClosesWithItsWatchers)
{
    CropProportionsPopover& popover = *strip().proportionsPopover();
    // With code 3 locked, the popover opens with only cell 3 turned on and cell 0 off.
    lockProportion(3);
    press("cropProportionsButton");
    ASSERT_TRUE(popover.isOpen());
    EXPECT_TRUE(popover.hasMonitors());
    EXPECT_EQ(popover.cells()[3]->state(), 1);
    EXPECT_EQ(popover.cells()[0]->state(), 0);
    // The same button closes it, leaving no watcher behind.
    press("cropProportionsButton");
    EXPECT_FALSE(popover.isOpen());
    EXPECT_FALSE(popover.hasMonitors());

    // A click elsewhere closes it and still does its own work.
    press("cropProportionsButton");
    ASSERT_TRUE(popover.isOpen());
    // The click on another button both closes the popover and flips the view.
    press("flipVerticallyButton");
    EXPECT_FALSE(popover.isOpen());
    EXPECT_FALSE(popover.hasMonitors());
    EXPECT_TRUE(view.isFlippedVertical());

    // The application going inactive closes it too.
    press("cropProportionsButton");
    ASSERT_TRUE(popover.isOpen());
    // Emitting the application's state signal by hand stands in for the app losing focus.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popover.isOpen());
    EXPECT_FALSE(popover.hasMonitors());
}

TEST_F(PaletteCropStripTest, ChoosingOriginalConstrainsToThePicturesOwnRatio)
{
    press("cropProportionsButton");
    ASSERT_TRUE(strip().proportionsPopover()->isOpen());
    // Cell 8 gives the title "Original" and code 8. The aspect is the picture's own 60/40 = 1.5.
    QTest::mouseClick(strip().proportionsPopover()->cells()[8], Qt::LeftButton);
    endEventTurn();
    EXPECT_FALSE(strip().proportionsPopover()->isOpen());
    EXPECT_FALSE(strip().proportionsPopover()->hasMonitors());
    EXPECT_EQ(strip().cropProportionsButton()->title(), QStringLiteral("Original"));
    EXPECT_EQ(view.proportionsConstrain(), 8);
    EXPECT_DOUBLE_EQ(view.proportionsConstrainAspect().x / view.proportionsConstrainAspect().y,
                     60.0 / 40.0);
}

TEST_F(PaletteCropStripTest, WithoutAViewTheControlsDoNothing)
{
    // With the view detached, the buttons and the typed width leave the view untouched, although
    // the saved part still moves to −90.
    palette->setImageView(nullptr);
    press("rotateLeftButton");
    press("flipHorizontallyButton");
    type(strip().cropResolutionX(), 500);
    EXPECT_EQ(strip().savedAngle90(), -90);
    EXPECT_FALSE(view.isFlippedHorizontal());
    EXPECT_DOUBLE_EQ(view.rotationAngle(), 0);
}

} // namespace
