// The quick-help overlay over a plain host widget: where its parts sit at the design size and
// after the host changes size, the dim layer, entries that do not read, and the bubbles' text and
// link.
#include "export/HelpViewController.h"

#include "export/HelpMoreInfoButton.h"
#include "export/QKHelpImageWithBackground.h"
#include "kit/KitTestSupport.h"
#include "kit/QKView.h"
#include "platform/ui/YFlip.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using geo::Rect;
using geo::Size;

// Builds an entry as the help list stores it, with frames as "{{x,y},{w,h}}" text; the defaults
// are a text key with a localised text and an anchor the help book knows.
QVariantMap entry(const char* background, const char* line,
                  const char* text = "HelpTextEraseMethods", const char* link = "tab2")
{
    return {{"backgroundViewFrame", background},
            {"lineViewFrame", line},
            {"helpText", text},
            {"moreInfoLink", link}};
}

// A part's distances to the top and right edges of its parent, in points.
std::pair<int, int> topAndRightDistance(const QWidget& part)
{
    // QRect::right() is left + width - 1, so the extra -1 makes a part flush with the right edge
    // give a distance of 0.
    const QWidget& parent = *part.parentWidget();
    return {part.geometry().top(), parent.width() - part.geometry().right() - 1};
}

// placedFrame shifts the origin by the overlay's difference from the design size and keeps the
// frame's size: an overlay 80 narrower and 20 lower moves 968,420 to 888,400.
TEST(HelpViewControllerTest, PartsMoveByTheSizeDifferenceFromTheDesignSize)
{
    const Size design = HelpViewController::kDesignSize;
    const struct {
        Size overlay;
        Rect expected;
    } cases[] = {
        {design, Rect(968, 420, 74, 6)},
        {Size{design.width - 80, design.height - 20}, Rect(888, 400, 74, 6)},
        {Size{design.width + 100, design.height + 50}, Rect(1068, 470, 74, 6)},
    };
    // Cases cover the design size itself, a smaller overlay and a larger one.
    for (const auto& c : cases)
        EXPECT_EQ(HelpViewController::placedFrame(Rect(968, 420, 74, 6), c.overlay), c.expected)
            << c.overlay.width << "x" << c.overlay.height;
}

TEST(HelpViewControllerTest, OverlayFillsTheHostAndKeepsTopAndRightDistancesWhenItResizes)
{
    QWidget host;
    host.resize(int(HelpViewController::kDesignSize.width),
                int(HelpViewController::kDesignSize.height));
    ASSERT_TRUE(kittest::showAndWait(host));
    // The controller is given the host's bounds and one entry with a readable bubble frame and
    // line frame.
    HelpViewController controller(geo::boundsOf(host),
                                  {entry("{{704, 375},{305,95}}", "{{968,420},{74,6}}")});
    // showInView makes the overlay a child of the host that fills the host's rectangle.
    controller.showInView(&host);
    ASSERT_EQ(controller.view()->parentWidget(), &host);
    EXPECT_EQ(controller.view()->geometry(), host.rect());

    QWidget& line = *controller.lineViews().front();
    QWidget& bubble = *controller.bubbles().front()->view();
    // y-up 420..426 in a 677-high overlay: Qt top at 677 - 426.
    EXPECT_EQ(line.geometry(), QRect(968, 251, 74, 6));
    // The bubble spans y-up 375..470, so its Qt top is 677 - 470 = 207.
    EXPECT_EQ(bubble.geometry(), QRect(704, 207, 305, 95));
    // Distances at the design size become the reference for the resizes below.
    const auto lineDistances = topAndRightDistance(line);
    const auto bubbleDistances = topAndRightDistance(bubble);

    // Shifting y-up frames by the size difference keeps the Qt top distance: with height H + d the
    // top becomes (H + d) - (y + d + h), which equals H - y - h.
    for (const QSize size : {QSize(1000, 600), QSize(1600, 900)}) {
        host.resize(size);
        EXPECT_EQ(controller.view()->size(), size);
        EXPECT_EQ(topAndRightDistance(line), lineDistances) << size.width();
        EXPECT_EQ(topAndRightDistance(bubble), bubbleDistances) << size.width();
        EXPECT_EQ(line.size(), QSize(74, 6));
        EXPECT_EQ(bubble.size(), QSize(305, 95));
    }

    // After removeFromSuperview the overlay has no parent, so host resizes no longer reach it.
    controller.removeFromSuperview();
    EXPECT_EQ(controller.view()->parentWidget(), nullptr);
    host.resize(800, 500);
    EXPECT_NE(controller.view()->size(), QSize(800, 500)) << "no longer follows the host";
}

TEST(HelpViewControllerTest, EmptyListShowsOnlyTheDimLayer)
{
    QWidget host;
    host.resize(400, 300);
    // An empty entry list still builds the overlay and its dim background.
    HelpViewController controller(geo::boundsOf(host), {});
    controller.showInView(&host);
    EXPECT_TRUE(controller.lineViews().empty());
    EXPECT_TRUE(controller.bubbles().empty());
    const QColor dim = controller.backgroundView()->backgroundColor();
    // rgb() carries alpha in its top byte, so only the low 24 bits are compared with black.
    EXPECT_EQ(dim.rgb() & 0xffffff, 0u) << "black";
    // Alpha is stored in 8 bits, so the comparison allows 0.01 of rounding.
    EXPECT_NEAR(dim.alphaF(), HelpViewController::kBackgroundAlpha, 0.01);
    EXPECT_EQ(controller.backgroundView()->geometry(), host.rect());
    // No bubble widget exists anywhere under the overlay.
    EXPECT_EQ(controller.view()->findChildren<QKHelpImageWithBackground*>().size(), 0);
}

TEST(HelpViewControllerTest, PartsThatDoNotReadStayHidden)
{
    QWidget host;
    host.resize(int(HelpViewController::kDesignSize.width),
                int(HelpViewController::kDesignSize.height));
    // The three elements are: an unreadable bubble frame, a line frame missing its height in
    // "{{1,2},{3}}", and an element that is not a map at all.
    HelpViewController controller(geo::boundsOf(host),
                                  {entry("not a rectangle", "{{968,420},{74,6}}"),
                                   entry("{{10,10},{100,50}}", "{{1,2},{3}}"), QVariant(42)});
    controller.showInView(&host);
    // Every element still gets a bubble and a line, so indices match the list; only the part that
    // failed to read is hidden, and the other part of the same entry stays visible.
    ASSERT_EQ(controller.bubbles().size(), 3u);
    EXPECT_FALSE(controller.bubbles()[0]->view()->isVisibleTo(&host));
    EXPECT_TRUE(controller.lineViews()[0]->isVisibleTo(&host));
    EXPECT_TRUE(controller.bubbles()[1]->view()->isVisibleTo(&host));
    EXPECT_FALSE(controller.lineViews()[1]->isVisibleTo(&host));
    EXPECT_FALSE(controller.bubbles()[2]->view()->isVisibleTo(&host))
        << "an element that is not a dictionary";
    EXPECT_FALSE(controller.lineViews()[2]->isVisibleTo(&host));
}

TEST(HelpViewControllerTest, BubbleShowsTheLocalisedTextAndItsLinkOpensTheAnchor)
{
    HelpImageViewController bubble(
        entry("{{0,0},{300,90}}", "{{0,0},{1,1}}", "HelpTextEraseMethods", "tab2"));
    QString opened;
    // The opener replaces what the button does, so the click is recorded without opening the help
    // book.
    bubble.setAnchorOpener([&](const QString& anchor) { opened = anchor; });
    bubble.view()->resize(300, 90);
    EXPECT_TRUE(bubble.textField()->text().startsWith("Erase the marked area")) << "localised";
    EXPECT_EQ(bubble.moreInfoButton()->title(), "    More Info");
    QTest::mouseClick(bubble.moreInfoButton(), Qt::LeftButton);
    EXPECT_EQ(opened, "tab2");

    // A helpText that is not a localisation key is shown just as given.
    HelpImageViewController hint(
        entry("{{0,0},{300,90}}", "{{0,0},{1,1}}", "Already a sentence.", "x"));
    EXPECT_EQ(hint.view()->findChild<QLabel*>()->text(), "Already a sentence.")
        << "text without a key as it is";
}

} // namespace
