// The attached popover window: frame and content conversions, attachment points, the outline,
// re-layouts that keep the arrow's tip in place, the best position, showing and closing.
#include "KitTestSupport.h"

#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLPopoverWindowFrame.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A popover window holding a 200 x 100 view, with the given arrow position.
std::unique_ptr<TLPopoverWindow> makePopover(int position = 1)
{
    // The content view is set before the position, and the window size is taken from it.
    auto window = std::make_unique<TLPopoverWindow>();
    auto* content = new QWidget;
    content->resize(200, 100);
    window->setContentView(content);
    window->setPopoverPosition(position);
    return window;
}

// The arrow's tip in the parent's coordinates.
geo::Point tipOf(const TLPopoverWindow& window)
{
    // The attachment point is computed for a rect at origin 0 and then shifted by the frame origin
    // into parent coordinates.
    const geo::Point a =
        window.popoverWindowFrame()->attachmentPointForRect({{0, 0}, window.frame().size});
    return {window.frame().origin.x + a.x, window.frame().origin.y + a.y};
}

} // namespace

TEST(TLPopoverWindowFrame, FrameAndContentConvertBothWays)
{
    TLPopoverWindowFrame frame;
    const geo::Rect content(0, 0, 200, 100);
    struct Case {
        int position;
        geo::Rect expected;
    };
    // Defaults: border 2, margin 2, arrow height 16, distance 0.
    const Case cases[] = {
        {0, {-4, -4, 224, 108}},  {1, {-4, -4, 208, 124}},  {2, {-20, -4, 224, 108}},
        {3, {-4, -20, 208, 124}}, {5, {-4, -4, 224, 108}},  {9, {-4, -20, 208, 124}},
        {11, {-4, -4, 208, 124}}, {12, {-4, -4, 208, 108}}, {-1, {-4, -4, 208, 108}},
    };
    for (const Case& c : cases) {
        frame.setPopoverPosition(c.position);
        EXPECT_EQ(frame.frameRectForContentRect(content), c.expected) << "position " << c.position;
        // contentRectForFrameRect inverts the conversion for every position.
        EXPECT_EQ(frame.contentRectForFrameRect(c.expected), content) << "position " << c.position;
    }
    frame.setPopoverPosition(1);
    frame.setDistance(5);
    // The distance adds to the arrow side: 124 + 5 = 129.
    EXPECT_EQ(frame.frameRectForContentRect(content), geo::Rect(-4, -4, 208, 129));
}

TEST(TLPopoverWindowFrame, AttachmentPointsOfEveryPosition)
{
    TLPopoverWindowFrame frame;
    const geo::Rect r(10, 20, 200, 100);
    // g = 2 x border + arrow height / 2 + corner radius = 4 + 8 + 8.
    const geo::Point expected[] = {{210, 70}, {110, 120}, {10, 70},   {110, 20},
                                   {210, 40}, {210, 100}, {10, 40},   {10, 100},
                                   {190, 20}, {30, 20},   {190, 120}, {30, 120}};
    for (int position = 0; position < 12; ++position) {
        frame.setPopoverPosition(position);
        EXPECT_EQ(frame.attachmentPointForRect(r), expected[position]) << "position " << position;
    }
    frame.setPopoverPosition(4);
    frame.setDrawRoundCornerBesideArrow(false); // the radius no longer counts
    // Without the radius g is 4 + 8 = 12, so y becomes 20 + 12 = 32.
    EXPECT_EQ(frame.attachmentPointForRect(r), (geo::Point{210, 32}));
    frame.setPopoverPosition(12);
    // Position 12 has no arrow and gives the point (0, 0).
    EXPECT_EQ(frame.attachmentPointForRect(r), (geo::Point{0, 0}));
}

TEST(TLPopoverWindowFrame, OutlineHasTheArrowOnItsSide)
{
    TLPopoverWindowFrame frame;
    const geo::Rect content(0, 0, 200, 100);
    // The rounded rectangle around content: grown by the margin and half the border.
    const QRectF body(-3, -3, 206, 106);
    struct Case {
        int position;
        QRectF bounds;
    };
    // In each case the arrow extends the outline by its height of 16 on its side only.
    const Case cases[] = {
        {0, body.adjusted(0, 0, 16, 0)},  {1, body.adjusted(0, 0, 0, 16)},
        {2, body.adjusted(-16, 0, 0, 0)}, {3, body.adjusted(0, -16, 0, 0)},
        {8, body.adjusted(0, -16, 0, 0)}, {11, body.adjusted(0, 0, 0, 16)},
    };
    for (const Case& c : cases) {
        frame.setPopoverPosition(c.position);
        const QRectF bounds = frame.popoverFramePathForContentRect(content).boundingRect();
        EXPECT_NEAR(bounds.left(), c.bounds.left(), 1e-9) << c.position;
        EXPECT_NEAR(bounds.right(), c.bounds.right(), 1e-9) << c.position;
        EXPECT_NEAR(bounds.top(), c.bounds.top(), 1e-9) << c.position;
        EXPECT_NEAR(bounds.bottom(), c.bounds.bottom(), 1e-9) << c.position;
    }
    frame.setPopoverPosition(1);
    const QPainterPath withArrow = frame.popoverFramePathForContentRect(content);
    // The body's top is at 103, so y 118 lies inside only because the arrow reaches above it.
    EXPECT_TRUE(withArrow.contains(QPointF(100, 118))) << "just under the arrow's tip";
    frame.setDrawsArrow(false);
    // Without the arrow the outline is the rounded body alone.
    EXPECT_EQ(frame.popoverFramePathForContentRect(content).boundingRect(), body);

    // The corner beside a near-corner arrow is square unless asked to be round.
    frame.setDrawsArrow(true);
    frame.setPopoverPosition(11);
    // This point lies in the square corner of the body but outside a rounded one, so containment
    // tells the two apart.
    const QPointF topLeftCorner(-2.5, 102.5);
    // With the default setting the corner beside the arrow is rounded, so the point is outside;
    // turning the setting off squares it.
    EXPECT_FALSE(frame.popoverFramePathForContentRect(content).contains(topLeftCorner));
    frame.setDrawRoundCornerBesideArrow(false);
    EXPECT_TRUE(frame.popoverFramePathForContentRect(content).contains(topLeftCorner));
}

TEST(TLPopoverWindow, ContentViewSetsTheWindowSize)
{
    auto window = makePopover(1);
    // Position 1 puts the arrow's 16 points along the height: 208 × 124.
    EXPECT_EQ(window->frame().size, (geo::Size{208, 124}));
    // Content at (4, 4) y-up in a 124-high window: 20 from the top.
    EXPECT_EQ(window->contentView()->geometry(), QRect(4, 20, 200, 100));
    // The frame view covers the whole window.
    EXPECT_EQ(window->popoverWindowFrame()->geometry(), QRect(0, 0, 208, 124));
    window->setContentSize({100, 50});
    // 100 × 50 grows to 108 × 74: 8 each way, plus 16 for the arrow in height.
    EXPECT_EQ(window->frame(), geo::Rect(0, 0, 108, 74));
    // The popover may take key focus but never become the main window.
    EXPECT_FALSE(window->canBecomeMainWindow());
    EXPECT_TRUE(window->canBecomeKeyWindow());
}

TEST(TLPopoverWindow, ChangingThePositionKeepsTheTipAndMovesTheArrowSpace)
{
    auto window = makePopover(1);
    window->setFrameOrigin({300, 200});
    const geo::Point tip = tipOf(*window);
    // Moving the arrow to the opposite edge moves the window so the tip stays where it was.
    window->setPopoverPosition(3);
    EXPECT_EQ(tipOf(*window), tip);
    EXPECT_EQ(window->frame().size, (geo::Size{208, 124}));
    EXPECT_EQ(window->contentView()->geometry(), QRect(4, 4, 200, 100))
        << "the arrow space is now below";
    window->setPopoverPosition(0);
    EXPECT_EQ(tipOf(*window), tip);
    // Position 0 puts the arrow space on the width instead: 224 × 108.
    EXPECT_EQ(window->frame().size, (geo::Size{224, 108}));
}

TEST(TLPopoverWindow, GeometryChangesKeepTheTipAndTheContentSize)
{
    using Setter = std::function<void(TLPopoverWindow&)>;
    // Each setter changes the frame size; the loop checks that every one keeps the tip and the 200
    // × 100 content for all four side positions.
    const std::pair<const char*, Setter> changes[] = {
        {"distance", [](TLPopoverWindow& w) { w.setDistance(5); }},
        {"arrow height", [](TLPopoverWindow& w) { w.setArrowHeight(9); }},
        {"border width", [](TLPopoverWindow& w) { w.setBorderWidth(1); }},
        {"view margin", [](TLPopoverWindow& w) { w.setViewMargin(6); }},
    };
    for (const int position : {0, 1, 2, 3}) {
        for (const auto& [name, change] : changes) {
            auto window = makePopover(position);
            window->setFrameOrigin({300, 200});
            const geo::Point tip = tipOf(*window);
            change(*window);
            EXPECT_EQ(tipOf(*window), tip) << name << ", position " << position;
            EXPECT_EQ(window->contentView()->size(), QSize(200, 100))
                << name << ", position " << position;
            const geo::Rect content =
                window->contentRectForFrameRect({{0, 0}, window->frame().size});
            // YFlip turns the Qt rect, which grows downward, into y-up coordinates using the frame
            // height, so it can be compared with contentRectForFrameRect.
            EXPECT_EQ(
                geo::YFlip(window->frame().size.height).fromQt(window->contentView()->geometry()),
                content)
                << name << ", position " << position;
        }
    }
    auto window = makePopover(1);
    window->setFrameOrigin({300, 200});
    window->setDistance(5); // arrow at the top: the bottom edge goes down by 5, the top stays
    // Traced: the height grows to 124 + 5 = 129 and the y-up origin drops from 200 to 195, keeping
    // the top edge and the tip fixed.
    EXPECT_EQ(window->frame(), geo::Rect(300, 195, 208, 129));
}

TEST(TLPopoverWindowController, BestPositionTable)
{
    const geo::Rect screen(0, 0, 1000, 800);
    const geo::Size size{208, 124};
    struct Case {
        geo::Rect visible, window;
        geo::Point point;
        int expected;
        const char* what;
    };
    // The table walks the choice from below, to the right, to the left and above, to the
    // near-corner variants close to edges, and to below as the last resort.
    const Case cases[] = {
        {screen, screen, {500, 400}, 1, "room below"},
        {screen, screen, {500, 100}, 2, "near the bottom: to the right"},
        {screen, screen, {900, 100}, 0, "near the bottom right: to the left"},
        {{0, 0, 220, 800}, {0, 0, 220, 800}, {150, 100}, 3, "no room beside: above"},
        {{0, 0, 300, 200}, {0, 0, 300, 200}, {150, 100}, 1, "no room anywhere: below"},
        {screen, screen, {50, 400}, 11, "near the left edge: top, near the left"},
        {screen, screen, {950, 400}, 10, "near the right edge: top, near the right"},
        {screen, screen, {100, 50}, 6, "right side, window bottom: near the bottom"},
        {screen, {0, 0, 1000, 180}, {100, 130}, 7, "right side, window top: near the top"},
        {{0, 0, 220, 800}, {0, 0, 220, 800}, {20, 100}, 9, "above, near the left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            TLPopoverWindowController::bestPosition(c.visible, c.window, c.point, size, 20, 16, 8),
            c.expected)
            << c.what;
}

TEST(TLPopoverWindowController, ShowsOnceAtThePointAndClosesWithoutAnimation)
{
    // Held for the whole test, so any animation finishes at once.
    AnimationScale instant(0);
    QWidget parent;
    parent.resize(800, 600);
    // release() hands the window to the controller.
    TLPopoverWindowController controller(makePopover(1).release());
    controller.setAnimates(false);
    TLPopoverWindow* window = controller.popoverWindow();
    controller.displayPopoverInWindow(&parent, {400, 300}, true);
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_TRUE(window->isVisibleTo(&parent));
    // The tip lands on the requested point, and with room below position 1 is chosen.
    EXPECT_EQ(tipOf(*window), (geo::Point{400, 300}));
    EXPECT_EQ(window->popoverPosition(), 1);
    const geo::Rect shown = window->frame();
    ASSERT_TRUE(kittest::showAndWait(parent));
    // A second display while visible leaves the frame unchanged.
    controller.displayPopoverInWindow(&parent, {100, 100}, true); // already visible: nothing
    EXPECT_EQ(window->frame(), shown);
    controller.movePopoverToPoint({410, 290});
    EXPECT_EQ(tipOf(*window), (geo::Point{410, 290}));
    controller.closePopover();
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window and detaches it from the parent.
    EXPECT_EQ(window->parentWidget(), nullptr);
}

TEST(TLPopoverWindowController, AnimatedCloseRemovesOnlyWhenTheFadeReachedZero)
{
    QWidget parent;
    parent.resize(800, 600);
    ASSERT_TRUE(kittest::showAndWait(parent));
    TLPopoverWindowController controller(makePopover(1).release());
    TLPopoverWindow* window = controller.popoverWindow();
    {
        // The instant scale covers only the showing; the close below runs at the normal scale, so
        // the fade takes time.
        AnimationScale instant(0);
        controller.displayPopoverInWindow(&parent, {400, 300});
    }
    EXPECT_DOUBLE_EQ(Animation::opacity(window), 1.0);
    controller.closePopover();
    // A stop reported while the opacity is not yet 0 must not remove the window; it goes away only
    // when the real fade ends.
    controller.animationDidStop(true); // the fade has just begun: alpha is not 0 yet
    EXPECT_TRUE(window->isVisible());
    QTRY_VERIFY(!window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    // The opacity is set back to 1 after removal, ready for the next showing.
    EXPECT_DOUBLE_EQ(Animation::opacity(window), 1.0) << "alpha restored for the next showing";
}

TEST(TLPopoverWindowController, ClosesWhenItStopsBeingKeyIfAsked)
{
    QWidget parent;
    parent.resize(800, 600);
    auto* elsewhere = new QWidget(&parent);
    elsewhere->setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(kittest::showAndWait(parent));
    TLPopoverWindowController controller(makePopover(1).release());
    controller.setAnimates(false);
    TLPopoverWindow* window = controller.popoverWindow();

    controller.displayPopoverInWindow(&parent, {400, 300});
    // Clicking the content makes the popover the key window.
    QTest::mouseClick(window->contentView(), Qt::LeftButton);
    EXPECT_TRUE(window->isKeyWindow());
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(window->isKeyWindow());
    // Losing key status alone does not close it while the setting is off.
    EXPECT_TRUE(window->isVisible()) << "closing on resign-key is off by default";

    controller.setClosesWhenPopoverResignsKey(true);
    // Key status is taken back first, so the next click outside causes a resign.
    window->makeKeyWindow();
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());

    controller.displayPopoverInWindow(&parent, {400, 300});
    // Becoming inactive is ignored until its setting is turned on.
    controller.applicationDidResignActive();
    EXPECT_TRUE(window->isVisible());
    controller.setClosesWhenApplicationBecomesInactive(true);
    controller.applicationDidResignActive();
    EXPECT_FALSE(window->isVisible());
}
