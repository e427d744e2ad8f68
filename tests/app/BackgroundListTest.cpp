// The background list of the crop view's right click: where it opens, what it shows, and that a
// choice is stored and shown at once; window changes close it.
#include "OpenWindowFixture.h"

#include "app/BackgroundListPopover.h"
#include "app/LaunchDefaults.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLPopoverView.h"
#include "kit/TLPopoverViewCell.h"

#include <QTest>

namespace {

using openwindow::OpenWindowFixture;

TEST(BackgroundListPlacement, HangsBelowTheClickWhenItFitsAndTurnsLeftAtTheRightEdge)
{
    // Four rows of 20 points make a list 104 points high (header, spacing and margin included).
    const double height = TLPopoverView::listHeight(4, BackgroundListPopover::kRowHeight,
                                                    BackgroundListPopover::kMaxPopoverHeight);
    // The cases below depend on this height of 104 points.
    ASSERT_EQ(height, 104);
    struct Case {
        const char* name;
        geo::Rect content;
        geo::Point click;
        geo::Point origin;
    };
    // Content 800 by 600, y up: a click at y 300 hangs the list to y 196 (300 - 104); at y 104 it
    // just fits down to 0; at y 103 it would pass 0, so it opens upward from the click. At x 700
    // the list would pass 800 and turns left to 580 (700 - 120); at x 680 it ends exactly on the
    // edge. Content from x 50 reaches 850, so x 700 fits.
    const Case cases[] = {
        {"room below", {0, 0, 800, 600}, {100, 300}, {100, 196}},
        {"just enough room below", {0, 0, 800, 600}, {100, 104}, {100, 0}},
        {"near the bottom: upward", {0, 0, 800, 600}, {100, 103}, {100, 103}},
        {"near the right edge: leftward", {0, 0, 800, 600}, {700, 300}, {580, 196}},
        {"ends on the right edge", {0, 0, 800, 600}, {680, 50}, {680, 50}},
        {"content further right", {50, 0, 800, 600}, {700, 300}, {700, 196}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundListPopover::listOrigin(c.click, 4, c.content), c.origin) << c.name;
}

class BackgroundList : public OpenWindowFixture {
protected:
    // The list is the view of the window's background popover.
    TLPopoverView* list() { return window().backgroundPopover()->popoverView(); }
    void clickRow(int row)
    {
        TLPopoverViewCell* cell = list()->cellForRow(row);
        ASSERT_NE(cell, nullptr);
        // Maps the cell's centre from the table view into the list's coordinates, where the click
        // is sent.
        const QPoint centre = list()->tableView()->mapTo(list(), cell->geometry().center());
        QTest::mouseClick(list(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(BackgroundList, ARightClickOpensTheListWithTheStoredBackgroundChecked)
{
    launch();
    // The window is enlarged and the test waits until the crop view is taller than 400 points, so
    // a click 400 points above its bottom lands inside it.
    window().tlWindow()->resize(900, 700);
    TLImageView& cropView = *window().responderView();
    ASSERT_TRUE(waitFor([&] { return cropView.height() > 400; }));
    // (200, 400) y-up.
    QTest::mouseClick(&cropView, Qt::RightButton, {}, QPoint(200, cropView.height() - 400));

    ASSERT_NE(list(), nullptr);
    // The list sits on the content view, not on the crop view that was clicked.
    EXPECT_EQ(list()->parentWidget(), window().contentView());
    EXPECT_EQ(list()->numberOfRows(), 4);
    EXPECT_EQ(list()->cellForRow(0)->title(), VanteloViewController::_backgroundsArray()[0]);
    EXPECT_TRUE(list()->cellForRow(LaunchDefaults::kDefaultBackgroundIndex)->checked());
    // In y-up coordinates the list's top edge is at the click's height of 400.
    EXPECT_EQ(list()->listFrame().maxY(), 400) << "the list hangs from the click";
    EXPECT_EQ(list()->cellForRow(0)->titleFont(), SkinFont::font(13));
}

TEST_F(BackgroundList, AChoiceIsStoredAndShownAtOnceAndCheckedNextTime)
{
    launch();
    ASSERT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
    window().showBackgroundPopUpFromPoint({100, 300}, nullptr);
    ASSERT_NE(list(), nullptr);
    clickRow(0);

    // The choice is stored under the background key, the background view shows its pattern at
    // once, and the state is 1 for the chosen index and 0 for another.
    EXPECT_EQ(defaults->integer(LaunchDefaults::kBackgroundKey), 0);
    EXPECT_EQ(window().backgroundView()->patternImageName(), "back_dark_grey");
    EXPECT_EQ(window().getStateForBackgroundWithIndex(0), 1);
    EXPECT_EQ(window().getStateForBackgroundWithIndex(2), 0);
    // The list closes after a choice, possibly on a later turn, hence the polling.
    EXPECT_TRUE(waitFor([&] { return list() == nullptr; })) << "a choice closes the list";

    window().showBackgroundPopUpFromPoint({100, 300}, nullptr);
    ASSERT_NE(list(), nullptr);
    // Reopening checks the stored choice and no other.
    EXPECT_TRUE(list()->cellForRow(0)->checked());
    EXPECT_FALSE(list()->cellForRow(2)->checked());
}

TEST_F(BackgroundList, WindowChangesCloseEveryOpenList)
{
    launch();
    window().showBackgroundPopUpFromPoint({100, 300}, nullptr);
    ASSERT_NE(list(), nullptr);
    // Another list over the content view, as the crop proportions open theirs.
    struct OtherList : TLPopoverViewDataSource, TLPopoverViewDelegate {
        int tlPopoverViewTableCellHeight() override { return 20; }
        int tlPopoverViewTableViewWidth() override { return 120; }
        QStringList tlPopoverViewTableViewCellsArray() override { return {"1:1", "3:2"}; }
        int tlPopoverViewSelectedCellIndex() override { return 0; }
        int tlPopoverViewMaxPopoverHeight() override { return 800; }
        QFont tlPopoverViewFont() override { return {}; }
        void tlPopoverViewDidSelectCellAtIndex(TLPopoverView*, int) override {}
        void tlPopoverViewWantsRelease(TLPopoverView* popover, bool) override
        {
            popover->deleteLater();
        }
        bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView*, int) override { return false; }
    } proportions;
    QPointer<TLPopoverView> other =
        new TLPopoverView(window().contentView(), geo::boundsOf(*window().contentView()), {10, 10});
    other->setDataSource(&proportions);
    other->setDelegate(&proportions);
    other->show();

    // The background list is gone at once, while the other list deletes itself on a later turn.
    window().removePopovers();
    EXPECT_EQ(list(), nullptr);
    EXPECT_TRUE(waitFor([&] { return other.isNull(); }));
}

} // namespace
