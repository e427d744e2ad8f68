// Skinned buttons, their radio groups and page dots.
#include "KitTestSupport.h"

#include "kit/TLButton.h"
#include "kit/TLButtonCell.h"
#include "kit/TLButtonController.h"
#include "kit/TLPageControl.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TLButton> makeButton(int tag = 0, QWidget* parent = nullptr)
{
    // The size gives test mouse clicks, which land at the widget's centre, a point inside the
    // button.
    auto button = std::make_unique<TLButton>(parent);
    button->resize(90, 24);
    button->setTag(tag);
    return button;
}

} // namespace

TEST(TLButtonController, DuplicateTagsGetTheNextFreeKey)
{
    TLButtonController group;
    auto first = makeButton(0);
    auto second = makeButton(0);
    auto third = makeButton(1);
    // The keys are given in order: first takes 0, second finds 0 taken and gets 1, and third finds
    // its tag 1 taken and gets 2.
    group.addButtons({first.get(), second.get(), third.get()});
    EXPECT_EQ(group.buttonForKey(0), first.get());
    EXPECT_EQ(group.buttonForKey(1), second.get());
    EXPECT_EQ(group.buttonForKey(2), third.get());
    EXPECT_EQ(second->tag(), 0); // the button keeps its own tag

    // Selection goes by group key, not by the button's own tag, so key 1 selects second even
    // though its tag is 0.
    group.selectButtonWithTag(1);
    EXPECT_EQ(group.selectedButton(), second.get());
    EXPECT_EQ(group.selectedButtonTag(), 1);
    EXPECT_EQ(first->state(), 0);
    EXPECT_EQ(second->state(), 1);
    EXPECT_EQ(third->state(), 0);
}

TEST(TLButtonController, AnUnknownTagTurnsAllOffAndKeepsTheSelectedTag)
{
    TLButtonController group;
    auto a = makeButton(3);
    auto b = makeButton(7);
    group.addButtons({a.get(), b.get()});
    // A group that has selected nothing reports tag −1 and no button.
    EXPECT_EQ(group.selectedButtonTag(), -1);
    EXPECT_EQ(group.selectedButton(), nullptr);
    group.selectButtonWithTag(7);
    // Tag 42 matches no key, so every button turns off, but the last tag that was selected is
    // still reported.
    group.selectButtonWithTag(42);
    EXPECT_EQ(a->state(), 0);
    EXPECT_EQ(b->state(), 0);
    EXPECT_EQ(group.selectedButtonTag(), 7);
}

TEST(TLButtonController, AButtonAddedOnBecomesTheSelectionAndDestroyedButtonsAreForgotten)
{
    TLButtonController group;
    auto a = makeButton(0);
    auto b = makeButton(0);
    b->setState(1);
    group.addButton(a.get());
    group.addButton(b.get());
    // b got key 1 and was already on when added, so it became the selection.
    EXPECT_EQ(group.selectedButtonTag(), 1);
    // Destroying a drops it from the group without any explicit removal.
    a.reset();
    EXPECT_EQ(group.buttons().size(), 1);
    // Key 0 now matches nothing, so it acts like an unknown tag and turns b off.
    group.selectButtonWithTag(0); // the destroyed button's key
    EXPECT_EQ(b->state(), 0);
}

TEST(TLButtonController, AddButtonIntoDictionaryKeysByTagAndReplaces)
{
    TLButtonController group;
    auto a = makeButton(2);
    auto b = makeButton(2);
    b->setState(1);
    group.addButtonIntoDictionary(a.get());
    // Unlike addButtons, this keys by the tag itself, so b replaces a under key 2 and its on state
    // makes it the selection.
    group.addButtonIntoDictionary(b.get());
    EXPECT_EQ(group.buttons().size(), 1);
    EXPECT_EQ(group.selectedButton(), b.get());
}

TEST(TLButton, EnablingWithAndWithoutADisabledImage)
{
    struct Case {
        const char* disabledImage;
        bool qtEnabledWhileDisabled;
    };
    // Only an image that exists ("close") keeps the widget enabled in Qt while the button is
    // disabled. An empty name or a missing image lets Qt disable the widget.
    for (const Case c : {Case{"close", true}, Case{"", false}, Case{"no_such_image", false}}) {
        auto button = makeButton();
        button->setDisabledImageName(c.disabledImage);
        button->initialize();
        QSignalSpy clicked(button.get(), &TLButton::clicked);
        button->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << c.disabledImage;
        EXPECT_EQ(button->QWidget::isEnabled(), c.qtEnabledWhileDisabled) << c.disabledImage;
        // While Qt still delivers events, the button shows its disabled image and must swallow the
        // click itself.
        if (c.qtEnabledWhileDisabled) {
            EXPECT_EQ(button->image(), SkinImage::named(c.disabledImage));
            QTest::mouseClick(button.get(), Qt::LeftButton);
            EXPECT_EQ(clicked.count(), 0) << "a disabled button ignores clicks itself";
        }
        button->setEnabled(true);
        EXPECT_TRUE(button->QWidget::isEnabled());
        EXPECT_EQ(button->image(), button->defaultImage());
        QTest::mouseClick(button.get(), Qt::LeftButton);
        // The count is 1 in every case because a click while disabled never counted.
        EXPECT_EQ(clicked.count(), 1) << c.disabledImage;
    }
}

TEST(TLButton, SettingTheSameEnabledValueKeepsTheHighlight)
{
    auto button = makeButton();
    button->setImage(SkinImage::named("mini"));
    button->setHighlightedImageName("mini_on");
    button->initialize();
    button->highlightOnMouse(true);
    ASSERT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->image(), SkinImage::named("mini_on"));
    // Setting the same enabled value again leaves the highlight in place. Disabling it clears the
    // highlight.
    button->setEnabled(true);
    EXPECT_TRUE(button->isHighlighted());
    button->setEnabled(false);
    EXPECT_FALSE(button->isHighlighted());
}

TEST(TLButton, HighlightWithoutAHighlightedImageIsCleared)
{
    auto button = makeButton();
    button->setImage(SkinImage::named("mini"));
    button->initialize();
    button->highlightOnMouse(true);
    // Without a highlighted image, a mouse highlight is cleared at once and the normal image
    // stays.
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->image(), SkinImage::named("mini"));
}

TEST(TLButton, MomentaryStyleIsOnOnlyWhileTheMouseIsDown)
{
    auto button = makeButton();
    button->setHasMomentaryStyle(true);
    button->initialize();
    QSignalSpy clicked(button.get(), &TLButton::clicked);
    QSignalSpy toggled(button.get(), &TLButton::toggled);
    QTest::mousePress(button.get(), Qt::LeftButton);
    EXPECT_EQ(button->state(), 1);
    EXPECT_TRUE(button->isDown());
    QTest::mouseRelease(button.get(), Qt::LeftButton);
    EXPECT_EQ(button->state(), 0);
    EXPECT_FALSE(button->isDown());
    // The press and the release each toggle once, and neither emits clicked.
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(TLButton, MomentaryActionTogglesAndActsOnPress)
{
    auto button = makeButton();
    button->setMomentaryAction(true);
    button->initialize();
    QSignalSpy clicked(button.get(), &TLButton::clicked);
    // Momentary action toggles and emits clicked on press, and the release does nothing. The next
    // full click toggles back to 0.
    QTest::mousePress(button.get(), Qt::LeftButton);
    EXPECT_EQ(button->state(), 1);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseRelease(button.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button->state(), 1);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(button->state(), 0);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(TLButton, OrdinaryClicksActAndOnlyToggleButtonsChangeState)
{
    for (const auto type : {TLButton::ButtonType::MomentaryPush, TLButton::ButtonType::Toggle}) {
        auto button = makeButton();
        button->setButtonType(type);
        button->initialize();
        QSignalSpy clicked(button.get(), &TLButton::clicked);
        QTest::mouseClick(button.get(), Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 1);
        // Both types emit clicked once, but only a toggle button keeps the on state.
        EXPECT_EQ(button->state(), type == TLButton::ButtonType::Toggle ? 1 : 0);
    }
}

TEST(TLButton, SetUpRunsOnceOnTheMainQueueWithOptionsSetAfterCreation)
{
    auto button = makeButton();
    button->setThreePartImageName("button");
    button->setTitle("Open");
    // Set-up is queued rather than run at construction, so options set just after creation still
    // reach it.
    EXPECT_FALSE(button->isInitialized());
    QCoreApplication::processEvents();
    ASSERT_TRUE(button->isInitialized());
    EXPECT_FALSE(button->image().isNull());
    EXPECT_FALSE(button->alternateImage().isNull()); // the "_on" parts exist
    const SkinImage image = button->image();
    // A second initialize call leaves the skin as it was.
    button->initialize();
    EXPECT_EQ(button->image(), image);
}

TEST(TLButton, AThreePartNameWithoutItsImagesLeavesNoSkin)
{
    auto button = makeButton();
    button->setThreePartImageName("no_such_skin");
    button->initialize();
    EXPECT_TRUE(button->image().isNull());
    EXPECT_TRUE(button->alternateImage().isNull());
}

TEST(TLButton, TitlesAreLocalisedAndAMissingKeyShowsTheKey)
{
    auto button = makeButton();
    button->setTitle("AmazingFact");
    // The key is looked up in the localised strings, and a missing key shows as itself.
    EXPECT_EQ(button->cell().attributedTitle().text, "Did you know?");
    button->setTitle("kNoSuchKeyAnywhere");
    EXPECT_EQ(button->cell().attributedTitle().text, "kNoSuchKeyAnywhere");
    // The alternate title falls back to the title at set-up.
    button->initialize();
    EXPECT_EQ(button->cell().attributedAlternateTitle().text, "kNoSuchKeyAnywhere");
}

TEST(TLButtonCell, TitlesCarryTheFixedStyle)
{
    TLButtonCell cell;
    cell.horizontalOffset = 5;
    cell.setTitle("Cancel");
    // An empty alternate title falls back to the main title when initialize runs.
    cell.setAlternateTitle("");
    cell.initialize();
    const StyledText& title = cell.attributedTitle();
    EXPECT_EQ(title.color, QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    EXPECT_EQ(cell.attributedAlternateTitle().color, QColor::fromRgbF(0.82f, 0.82f, 0.82f));
    EXPECT_EQ(cell.attributedAlternateTitle().text, "Cancel");
    EXPECT_DOUBLE_EQ(title.firstLineIndent, 5);
    EXPECT_DOUBLE_EQ(title.maximumLineHeight, 13);
    ASSERT_TRUE(title.shadow.has_value());
    EXPECT_EQ(title.shadow->offset, QPointF(1, -1));
    EXPECT_FALSE(title.underline);
}

TEST(TLPageControl, DotsAreCentredSevenPointsApart)
{
    TLPageControl dots;
    dots.resize(60, 10);
    dots.setPagesCount(3);
    // Three 10-point dots with 7-point gaps span 3·10 + 2·7 = 44 points. Centring them in 60
    // leaves (60 − 44) / 2 = 8, so the dots sit at 8, 25 and 42.
    const double expectedX[] = {8, 25, 42};
    for (unsigned page = 0; page < 3; ++page) {
        EXPECT_EQ(dots.rectForPage(page), geo::Rect(expectedX[page], 0, 10, 10)) << page;
    }
}

TEST(TLPageControl, AClickOnADotSelectsItAndAClickBetweenDoesNothing)
{
    TLPageControl dots;
    dots.resize(60, 10);
    dots.setPagesCount(3);
    QSignalSpy action(&dots, &TLPageControl::action);
    struct Case {
        int x;
        int expectedPage; // -1: between dots
    };
    // With dots at [8,18), [25,35) and [42,52), x 9, 30 and 51 hit dots 0, 1 and 2. x 20 falls in
    // a gap and x 55 lies past the last dot.
    for (const Case c : {Case{9, 0}, Case{20, -1}, Case{30, 1}, Case{51, 2}, Case{55, -1}}) {
        action.clear();
        // 99 matches no dot, so an unchanged index shows that the click selected nothing.
        dots.setIndexOfSelectedPage(99);
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(c.x, 5));
        if (c.expectedPage < 0) {
            EXPECT_EQ(action.count(), 0) << c.x;
            EXPECT_EQ(dots.indexOfSelectedPage(), 99u);
        } else {
            EXPECT_EQ(action.count(), 1) << c.x;
            EXPECT_EQ(dots.indexOfSelectedPage(), unsigned(c.expectedPage)) << c.x;
        }
    }
}
