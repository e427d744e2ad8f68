// The list popover: list geometry, rows built from the data source, hover with the check mark,
// choices and release requests.
#include "KitTestSupport.h"

#include "kit/TLPopoverView.h"
#include "kit/TLPopoverViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/YFlip.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Data source and delegate in one, as every host of the list is.
class ListHost : public TLPopoverViewDataSource, public TLPopoverViewDelegate {
public:
    // The fields below are handed to the popover through the overrides; chosen records each
    // selection in order and releases counts release requests.
    QStringList titles;
    int rowHeight = 20;
    int width = 160;
    int selected = 1;
    int maximum = 800;
    std::vector<int> chosen;
    int releases = 0;
    // The host owns the popover so the release callback can destroy it.
    std::unique_ptr<TLPopoverView> popover;

    int tlPopoverViewTableCellHeight() override { return rowHeight; }
    int tlPopoverViewTableViewWidth() override { return width; }
    QStringList tlPopoverViewTableViewCellsArray() override { return titles; }
    int tlPopoverViewSelectedCellIndex() override { return selected; }
    int tlPopoverViewMaxPopoverHeight() override { return maximum; }
    QFont tlPopoverViewFont() override { return QFont(); }
    void tlPopoverViewDidSelectCellAtIndex(TLPopoverView*, int index) override
    {
        chosen.push_back(index);
    }
    void tlPopoverViewWantsRelease(TLPopoverView*, bool) override
    {
        ++releases;
        // Destroying the popover from inside its own callback must not crash; the choice test
        // confirms the deletion through a QPointer.
        popover.reset(); // deleting at once is allowed
    }
    bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView*, int index) override
    {
        // Only row 0 asks for a bottom separator.
        return index == 0;
    }
};

QStringList titlesOf(int count)
{
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QStringLiteral("Entry %1").arg(i);
    return titles;
}

// A host window with an open list whose bottom-left corner is at (40, 900) y-up.
struct OpenList {
    QWidget window;
    ListHost host;
    explicit OpenList(int rows, int maximum = 800)
    {
        window.resize(400, 1000);
        host.titles = titlesOf(rows);
        host.maximum = maximum;
        // The popover is given the whole window as its bounds and the point (40, 600) for its
        // list.
        host.popover = std::make_unique<TLPopoverView>(&window, geo::Rect(0, 0, 400, 1000),
                                                       geo::Point{40, 600});
        // Data source and delegate are set before show(), so the rows are built from the host's
        // values.
        host.popover->setDataSource(&host);
        host.popover->setDelegate(&host);
        host.popover->show();
        // Waiting until the window is shown makes the cell geometry final before the tests read
        // it.
        kittest::showAndWait(window);
    }
    // The centre of a row in the popover's Qt coordinates.
    QPoint rowCentre(int row) const
    {
        // A cell's geometry is in table coordinates; mapping it into the popover lets mouse events
        // be sent to the popover itself.
        TLPopoverViewCell* cell = host.popover->cellForRow(row);
        const QPoint inTable = cell->geometry().center();
        return host.popover->tableView()->mapTo(host.popover.get(), inTable);
    }
};

} // namespace

TEST(TLPopoverViewGeometry, ListIsSizedFromItsRowsUpToTheMaximum)
{
    struct Case {
        int rows, rowHeight, maximum;
        double height, content, originY;
        bool scrolls;
    };
    // Content: a 10-point header, each row with 1 point of spacing, a 10-point margin.
    const Case cases[] = {
        {5, 20, 800, 125, 125, 600, false},  {12, 20, 800, 272, 272, 600, false},
        {30, 20, 500, 500, 650, 300, true},  // a maximum of 500 moves the list down by 300
        {30, 20, 669, 650, 650, 469, false}, // 669 still moves it (by 131)
        {30, 20, 670, 650, 650, 600, false}, // 670 and above leave the origin alone
        {0, 20, 800, 20, 20, 600, false},
    };
    for (const Case& c : cases) {
        const auto geometry =
            TLPopoverView::listGeometry({40, 600}, c.rows, c.rowHeight, 160, c.maximum);
        EXPECT_EQ(geometry.scrollFrame, geo::Rect(40, c.originY, 160, c.height))
            << c.rows << " rows, max " << c.maximum;
        EXPECT_DOUBLE_EQ(geometry.contentHeight, c.content) << c.rows;
        EXPECT_EQ(geometry.scrolls(), c.scrolls) << c.rows;
        // listHeight must agree with the height of the computed frame.
        EXPECT_DOUBLE_EQ(TLPopoverView::listHeight(c.rows, c.rowHeight, c.maximum), c.height);
    }
}

TEST(TLPopoverView, NoRowIsCutOff)
{
    // Row counts run from one row up to a list taller than some maxima; with a maximum of 800 even
    // 30 rows (650) fit.
    for (const int rows : {1, 5, 9, 10, 12, 30}) {
        OpenList list(rows);
        TLPopoverView& popover = *list.host.popover;
        const QRect visible = popover.scrollView()->geometry();
        ASSERT_EQ(popover.numberOfRows(), rows);
        for (int row = 0; row < rows; ++row) {
            const QRect cell = popover.cellForRow(row)->geometry();
            EXPECT_EQ(cell.size(), QSize(160, 20));
            // QRect's bottom() is inclusive, so bottom() + 1 is the row's lower edge.
            EXPECT_LE(cell.bottom() + 1, popover.tableView()->height())
                << rows << " rows, row " << row;
            // The visible area can hold every row only when the list does not scroll, so that
            // check is skipped otherwise.
            if (!popover.listGeometry(geo::Point{}, rows, 20, 160, 800).scrolls()) {
                EXPECT_LE(cell.bottom() + 1, visible.height()) << rows << " rows, row " << row;
            }
        }
    }
}

TEST(TLPopoverView, RowsShowTheirTitlesCheckAndSeparator)
{
    OpenList list(4);
    TLPopoverView& popover = *list.host.popover;
    // 4 rows: 10 + 4 × 21 + 10 = 104 high, with the y-up origin at the given point.
    EXPECT_EQ(geo::frameOf(*popover.scrollView()), geo::Rect(40, 600, 160, 104));
    EXPECT_EQ(popover.cellForRow(2)->title(), "Entry 2");
    // A row past the end gives no cell rather than failing.
    EXPECT_EQ(popover.cellForRow(9), nullptr);
    // Row 1 is the host's selected index, so it alone is checked and shows "check_b"; unchecked
    // rows have no check image.
    EXPECT_TRUE(popover.cellForRow(1)->checked());
    EXPECT_EQ(popover.cellForRow(1)->checkImageName(), "check_b");
    EXPECT_FALSE(popover.cellForRow(0)->checked());
    EXPECT_EQ(popover.cellForRow(0)->checkImageName(), "");
    // The separator view gains children only where the delegate asked for one.
    EXPECT_FALSE(popover.cellForRow(0)->bottomSeparator()->children().isEmpty())
        << "row 0 has a separator";
    EXPECT_TRUE(popover.cellForRow(2)->bottomSeparator()->children().isEmpty());
    EXPECT_EQ(popover.cellForRow(2), popover.cellForRow(2)) << "cells are made once";
}

TEST(TLPopoverView, HoverMovesTheHighlightAndTheCheckImageFollows)
{
    OpenList list(4);
    TLPopoverView& popover = *list.host.popover;
    // Collects every row whose cell reports itself selected, so a stale highlight would show up as
    // a second entry.
    const auto highlighted = [&] {
        std::vector<int> rows;
        for (int row = 0; row < 4; ++row)
            if (popover.cellForRow(row)->selected())
                rows.push_back(row);
        return rows;
    };
    QTest::mouseMove(&popover, list.rowCentre(2));
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    EXPECT_EQ(popover.trackingCellIndex(), 2);
    EXPECT_EQ(popover.cellForRow(2)->backgroundView()->backgroundColor(),
              TLPopoverViewCell::highlightOrange());
    QTest::mouseMove(&popover, list.rowCentre(1));
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    // Hovering the checked row swaps its mark to "check_y"; leaving restores "check_b" and keeps
    // the row checked.
    EXPECT_EQ(popover.cellForRow(1)->checkImageName(), "check_y");
    // x 350 lies right of the list, which spans x 40 to 200.
    QTest::mouseMove(&popover, QPoint(350, 20)); // beside the list
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(popover.cellForRow(1)->checkImageName(), "check_b");
    EXPECT_TRUE(popover.cellForRow(1)->checked());
    // The row left behind goes back from orange to the list grey.
    EXPECT_EQ(popover.cellForRow(2)->backgroundView()->backgroundColor(),
              TLPopoverViewCell::listGrey());
}

TEST(TLPopoverView, AChoiceIsReportedBeforeTheReleaseRequest)
{
    OpenList list(4);
    // The QPointer goes null when the host deletes the popover in its release callback.
    QPointer<TLPopoverView> popover = list.host.popover.get();
    QTest::mouseClick(popover, Qt::LeftButton, {}, list.rowCentre(3));
    EXPECT_EQ(list.host.chosen, std::vector<int>{3});
    // The choice is reported at once, while the release request is queued, so it is polled for.
    EXPECT_EQ(list.host.releases, 0) << "the release request comes on the next turn";
    QTRY_COMPARE(list.host.releases, 1);
    EXPECT_TRUE(popover.isNull());
}

TEST(TLPopoverView, AClickBesideTheListOnlyAsksForRelease)
{
    // Both mouse buttons are checked, each with a fresh list.
    for (const auto button : {Qt::LeftButton, Qt::RightButton}) {
        OpenList list(4);
        // (350, 950) is outside the list, so nothing is chosen and only release is asked for.
        QTest::mouseClick(list.host.popover.get(), button, {}, QPoint(350, 950));
        QTRY_COMPARE(list.host.releases, 1);
        EXPECT_TRUE(list.host.chosen.empty());
    }
}

TEST(TLPopoverView, AWindowResizeAsksForReleaseOnce)
{
    OpenList list(3);
    // Two resize notices in a row must still give one release.
    NotificationCenter::defaultCenter().post(kWindowDidResize);
    NotificationCenter::defaultCenter().post(kWindowDidResize);
    QTRY_COMPARE(list.host.releases, 1);
    // A short wait lets any further queued request arrive before the count is checked again.
    QTest::qWait(10);
    EXPECT_EQ(list.host.releases, 1);
}

TEST(TLPopoverView, ALongListScrollsWithTheWheel)
{
    // 30 rows under a maximum of 500: a 500-high view over 650 points of content.
    OpenList list(30, 500);
    TLPopoverView& popover = *list.host.popover;
    EXPECT_EQ(popover.scrollView()->height(), 500);
    EXPECT_EQ(popover.tableView()->height(), 650);
    const QPoint inside = popover.scrollView()->geometry().center();
    // An angle delta of -240 is two standard notches of 120 downward, which scrolls the list down.
    QWheelEvent wheel(inside, popover.mapToGlobal(inside), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&popover, &wheel);
    EXPECT_GT(popover.scrollView()->verticalScrollBar()->value(), 0);
    // After scrolling, the pointer covers a row further down than it would without scrolling.
    const int row = popover.rowAt(inside);
    EXPECT_GT(row, 12) << "rows further down are under the pointer";
    QTest::mouseClick(&popover, Qt::LeftButton, {}, inside);
    // A click picks the row under the pointer in the scrolled list.
    EXPECT_EQ(list.host.chosen, std::vector<int>{row});
}
