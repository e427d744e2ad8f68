// The help list and the help book that ship with the program: every entry reads, lies inside the
// overlay's design size, has a localised text and a link to an anchor of the book; the book opens
// at an anchor, and at the top of its contents for an unknown one.
#include "export/HelpBook.h"
#include "export/HelpBookWindow.h"
#include "export/HelpEntry.h"
#include "export/HelpImageViewController.h"
#include "export/HelpMoreInfoButton.h"
#include "export/HelpViewController.h"
#include "export/QKHelpImageWithBackground.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localisation.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

TEST(HelpListTest, EveryEntryReadsFitsTheDesignSizeAndLinksIntoTheBook)
{
    // The list is read from a bundled JSON resource; an empty read means nothing below would be
    // checked, so the test stops here.
    const QByteArray list = Bundle::dataForResource("HelpList", "json");
    ASSERT_FALSE(list.isEmpty());
    // Frames must lie inside this rectangle at the origin, the size the overlay's frames are laid
    // out for.
    const geo::Rect design({0, 0}, HelpViewController::kDesignSize);
    // Every entry's moreInfoLink must be one of the anchors the help book knows.
    const QStringList anchors = HelpBook::anchors();
    // Erase, adjust and retouch tabs, then the list for no tab.
    for (unsigned tab = 0; tab < 4; ++tab) {
        // helpArrayAt picks the array for one tab out of the raw JSON; tabs 0 to 3 are all
        // checked.
        const QVariantList entries = ServiceUtils::helpArrayAt(list, tab);
        EXPECT_FALSE(entries.isEmpty()) << "tab " << tab;
        for (const QVariant& element : entries) {
            const HelpEntry entry = HelpEntry::fromVariant(element);
            const std::string where =
                "tab " + std::to_string(tab) + ", " + entry.helpText.toStdString();
            EXPECT_FALSE(entry.backgroundViewFrame.isEmpty()) << where;
            EXPECT_FALSE(entry.lineViewFrame.isEmpty()) << where;
            EXPECT_TRUE(design.contains(entry.backgroundViewFrame)) << where;
            EXPECT_TRUE(design.contains(entry.lineViewFrame)) << where;
            // tr_key gives back the key unchanged when no translation exists, so a different
            // result proves a localised text.
            EXPECT_NE(tr_key(entry.helpText), entry.helpText) << where << ": no localised text";
            EXPECT_TRUE(anchors.contains(entry.moreInfoLink))
                << where << ": " << entry.moreInfoLink.toStdString();
        }
    }
    // The anchor is checked on its own because the canvas's erase hint uses it directly rather
    // than through the list.
    EXPECT_TRUE(anchors.contains("tab2")) << "the canvas's erase hint links there";
}

TEST(HelpListTest, EveryBubbleHoldsItsWholeText)
{
    const QByteArray list = Bundle::dataForResource("HelpList", "json");
    for (unsigned tab = 0; tab < 4; ++tab) {
        for (const QVariant& element : ServiceUtils::helpArrayAt(list, tab)) {
            // Each bubble is built from the raw map, sized to its background frame and shown, and
            // events are processed so its layout runs before anything is measured.
            HelpImageViewController bubble(element.toMap());
            const geo::Rect frame = bubble.entry().backgroundViewFrame;
            QWidget* view = bubble.view();
            view->resize(int(frame.width()), int(frame.height()));
            view->show();
            QCoreApplication::processEvents();
            const QLabel& text = *bubble.textField();
            // heightForWidth at the label's current width is the height its text needs; if that is
            // more than the label's height, lines are cut off.
            EXPECT_LE(text.heightForWidth(text.width()), text.height())
                << "tab " << tab << ", " << bubble.entry().helpText.toStdString()
                << ": the text is cut off";
            // The More Info button's geometry must lie wholly inside the bubble's view.
            EXPECT_TRUE(view->rect().contains(bubble.moreInfoButton()->geometry()))
                << "tab " << tab << ", " << bubble.entry().helpText.toStdString()
                << ": the link is cut off";
        }
    }
}

TEST(HelpListTest, BookAddressesForAnchors)
{
    const struct {
        const char* anchor;
        const char* url;
    } cases[] = {
        {"tab2", "qrc:/help/erase.html#tab2"},
        {"getting_started", "qrc:/help/index.html#getting_started"},
        {"retouch_apply", "qrc:/help/retouch.html#retouch_apply"},
        {"no_such_anchor", "qrc:/help/index.html"},
        {"", "qrc:/help/index.html"},
    };
    // Each known anchor maps to the page of the book that holds it, with the anchor as fragment;
    // an unknown or empty anchor falls back to the index page with no fragment.
    for (const auto& c : cases)
        EXPECT_EQ(HelpBook::urlForAnchor(c.anchor).toString(), c.url) << c.anchor;
}

TEST(HelpListTest, BookWindowShowsThePageAtTheAnchor)
{
    HelpBookWindow window;
    window.resize(500, 200);
    // At 200 points high the anchor lies below the first screen, so a scroll value above 0 shows
    // the browser moved to it.
    window.showAnchor("extra_photos");
    EXPECT_EQ(window.browser()->source().toString(), "qrc:/help/erase.html#extra_photos");
    EXPECT_TRUE(window.browser()->toPlainText().contains("Filling from other photos"));
    EXPECT_GT(window.browser()->verticalScrollBar()->value(), 0) << "scrolled down to the anchor";

    // An unknown anchor opens the index at its top: the scroll value returns to 0 even though the
    // previous page was scrolled.
    window.showAnchor("unknown");
    EXPECT_EQ(window.browser()->source().toString(), "qrc:/help/index.html");
    EXPECT_EQ(window.browser()->verticalScrollBar()->value(), 0);
}

} // namespace
