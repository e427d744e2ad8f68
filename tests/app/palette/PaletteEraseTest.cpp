// The palette's set-up and its erase controls: the stored precision, the method names the canvas
// keys its results by, the precision's undo step and storage, the Erase button as the canvas
// drives it, and choosing methods while results show.
#include "PaletteFixture.h"

#include "export/HelpVideoNames.h"
#include "kit/QKTextView.h"
#include "kit/TLDisablingView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>

namespace {

// Counts the posts of one notification while it lives.
struct PostCounter {
    // The lambda holds this, so the counter is used in place as a local that lives across the
    // calls it counts. count is declared before token, so it is already zero when the observer is
    // added.
    explicit PostCounter(const QString& name)
        : token(NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const Notification&) { ++count; }))
    {
    }
    int count = 0;
    // The registration lasts as long as this token, which limits counting to the counter's own
    // scope.
    ObserverToken token;
};

// The index is the precision tag: 0, 1 or 2.
const QString kPrecisionButtons[] = {"normalErasePrecision", "highErasePrecision",
                                     "highestErasePrecision"};

} // namespace

using PaletteErase = PaletteFixture;

TEST_F(PaletteErase, SetUpTakesTheStoredPrecisionAndLeavesNoUndoStep)
{
    struct Case {
        std::optional<QVariant> stored;
        int tag;
        double quality;
    };
    // Absent, 7 and −1 all fall back to tag 1 with quality 0.5. Tags 0 and 2 give 0.0 and 1.0, so
    // the quality is the tag divided by 2.
    const Case cases[] = {
        {std::nullopt, 1, 0.5},
        {QVariant(0), 0, 0.0},
        {QVariant(2), 2, 1.0},
        // A setting that names no precision button counts as none.
        {QVariant(7), 1, 0.5},
        {QVariant(-1), 1, 0.5},
    };
    for (const Case& c : cases) {
        delegate.clear();
        // Each load uses a new settings file numbered by the load count, so no case sees another
        // case's stored value.
        load(c.stored);
        const QString label = c.stored ? c.stored->toString() : QStringLiteral("absent");
        for (int tag = 0; tag < 3; ++tag)
            EXPECT_EQ(isOn(kPrecisionButtons[tag]), tag == c.tag)
                << label.toStdString() << " tag " << tag;
        EXPECT_EQ(delegate.last("eraseQuality").toDouble(), c.quality) << label.toStdString();
        // The default method is the one named "dorvish", with the tag as its digit.
        EXPECT_EQ(palette->selectedMethodName(), "dorvish" + QString::number(c.tag))
            << label.toStdString();
        EXPECT_EQ(undo.undoCount(), 0) << label.toStdString();
        EXPECT_FALSE(undo.canUndo()) << label.toStdString();
        // The column starts on the erase tab with the marking brush, Erase off and enabled.
        EXPECT_EQ(palette->selectedTabIndex(), 0u);
        EXPECT_TRUE(isOn("drawMaskButton"));
        EXPECT_FALSE(isOn("eraseButton"));
        EXPECT_TRUE(button("eraseButton")->isEnabled());
        EXPECT_FALSE(button("resetButton")->isEnabled());
        EXPECT_FALSE(button("applyRetouchButton")->isEnabled());
    }
}

TEST_F(PaletteErase, MethodNamesFollowTheMethodAndThePrecision)
{
    struct Case {
        const char* methodButton;
        const char* precisionButton;
        const char* name;
    };
    // The method button chooses the name and the precision chooses the digit. For example,
    // eraseMethod3Button with highest precision gives "quennet2".
    const Case cases[] = {
        {"eraseMethod1Button", "normalErasePrecision", "velmar0"},
        {"eraseMethod1Button", "highestErasePrecision", "velmar2"},
        {"eraseMethod2Button", "highErasePrecision", "dorvish1"},
        {"eraseMethod3Button", "normalErasePrecision", "quennet0"},
        {"eraseMethod3Button", "highestErasePrecision", "quennet2"},
    };
    for (const Case& c : cases) {
        click(c.methodButton);
        click(c.precisionButton);
        EXPECT_EQ(palette->selectedMethodName(), c.name);
    }
    for (const char* method : {"eraseMethod1Button", "eraseMethod2Button", "eraseMethod3Button"})
        button(method)->setState(0);
    EXPECT_EQ(palette->selectedMethodName(), QString()) << "no method chosen";
    delegate.clear();
    click("eraseButton");
    EXPECT_EQ(delegate.count("applyErase"), 0) << "nothing to erase with";
}

TEST_F(PaletteErase, MethodButtonsStartMethodsByTheirPlaces)
{
    // From the left the places hold methods 0, 2 and 1, each with its own tooltip.
    const char* byPlace[] = {"eraseMethod1Button", "eraseMethod3Button", "eraseMethod2Button"};
    for (int place = 0; place < 2; ++place)
        EXPECT_LT(button(byPlace[place])->x(), button(byPlace[place + 1])->x());
    // The places from left to right start methods 0, 2 and 1. The tooltip key is numbered by the
    // method plus 1.
    const int methods[] = {0, 2, 1};
    for (int place = 0; place < 3; ++place) {
        click(byPlace[place]);
        delegate.clear();
        click("eraseButton");
        EXPECT_EQ(delegate.last("applyErase").toInt(), methods[place]);
        EXPECT_EQ(
            button(byPlace[place])->toolTip(),
            tr_key(QStringLiteral("DrawingToolbarControllerHelpText%1").arg(methods[place] + 1)));
        // Releasing Erase after each place lets the next place's click on Erase start an erase
        // again.
        palette->unselectEraseButtons(true);
    }
}

TEST_F(PaletteErase, APrecisionClickIsStoredAndUndoneInOneStep)
{
    PostCounter stackChanges(DrawingToolbarController::kUndoManagerStackChanged);
    click("highestErasePrecision");
    // One click stores tag 2, posts one stack change, sends quality 1.0, and adds one undo step.
    EXPECT_EQ(defaults->integer(DrawingToolbarController::kEraseQualityTagKey), 2);
    EXPECT_EQ(stackChanges.count, 1);
    EXPECT_EQ(delegate.last("eraseQuality").toDouble(), 1.0);
    EXPECT_EQ(undo.undoCount(), 1);

    click("highestErasePrecision");
    EXPECT_EQ(stackChanges.count, 1) << "the same precision again changes nothing";
    EXPECT_EQ(undo.undoCount(), 1);

    // Undo brings back the high button, stored tag 1 and quality 0.5, all in one step.
    undo.undo();
    EXPECT_TRUE(isOn("highErasePrecision"));
    EXPECT_FALSE(isOn("highestErasePrecision"));
    EXPECT_EQ(defaults->integer(DrawingToolbarController::kEraseQualityTagKey), 1);
    EXPECT_EQ(delegate.last("eraseQuality").toDouble(), 0.5);
    EXPECT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_TRUE(isOn("highestErasePrecision"));
}

TEST_F(PaletteErase, TheCanvasDrivesTheEraseButton)
{
    struct Case {
        std::optional<bool> object;
        bool on;
        bool enabled;
    };
    // Each case first sets Erase to the opposite of the expected state, so the notification must
    // change it. false turns it on and disables it, while true or no object turns it off and
    // enables it.
    const Case cases[] = {{false, true, false}, {true, false, true}, {std::nullopt, false, true}};
    for (const Case& c : cases) {
        button("eraseButton")->setState(c.object.value_or(true) ? 1 : 0);
        QVariantMap info;
        if (c.object)
            info.insert(QStringLiteral("object"), *c.object);
        NotificationCenter::defaultCenter().post(DrawingToolbarController::kUnselectMethodButtons,
                                                 nullptr, info);
        EXPECT_EQ(isOn("eraseButton"), c.on);
        EXPECT_EQ(button("eraseButton")->isEnabled(), c.enabled);
    }
}

TEST_F(PaletteErase, WhileResultsShowAnotherMethodErasesAtOnce)
{
    // An erase with method 1 whose result arrived: the canvas selects the method and locks Erase.
    click("eraseButton");
    ASSERT_EQ(delegate.last("applyErase").toInt(), 1);
    // These three calls stand for what the canvas does when a result arrives. The mask is then
    // marked as not clear.
    palette->setSelectedButton();
    palette->setEraseQuality();
    palette->unselectEraseButtons(false);
    delegate.maskClear = false;
    delegate.clear();

    // eraseMethod2Button is method 1, the one already shown, so there is nothing to erase.
    click("eraseMethod2Button");
    EXPECT_EQ(delegate.count("applyErase"), 0) << "the method shown already";

    click("eraseMethod3Button");
    // The quality is sent before the erase, and the erase uses method 2, named "quennet1".
    EXPECT_EQ(delegate.names({"eraseQuality", "applyErase"}),
              QStringList({"eraseQuality", "applyErase"}));
    EXPECT_EQ(delegate.last("applyErase").toInt(), 2);
    EXPECT_EQ(palette->selectedMethodName(), "quennet1");

    // A new precision also erases at once; it is stored when the result arrives.
    delegate.clear();
    click("normalErasePrecision");
    EXPECT_EQ(delegate.last("applyErase").toInt(), 2);
    EXPECT_EQ(delegate.last("eraseQuality").toDouble(), 0.0);
    // The new precision is used for the erase but is not stored yet. It is stored only once
    // setEraseQuality is called for the arrived result.
    EXPECT_EQ(defaults->integer(DrawingToolbarController::kEraseQualityTagKey), 1);
    palette->setEraseQuality();
    EXPECT_EQ(defaults->integer(DrawingToolbarController::kEraseQualityTagKey), 0);
}

TEST_F(PaletteErase, ChoosingAMethodIsOneUndoStepWithoutResults)
{
    PostCounter stackChanges(DrawingToolbarController::kUndoManagerStackChanged);
    // With no results showing, choosing a method only changes the selection and records one undo
    // step.
    click("eraseMethod1Button");
    EXPECT_EQ(palette->selectedMethodName(), "velmar1");
    EXPECT_EQ(stackChanges.count, 1);
    EXPECT_EQ(delegate.count("applyErase"), 0);
    undo.undo();
    EXPECT_EQ(palette->selectedMethodName(), "dorvish1");
    EXPECT_TRUE(isOn("eraseMethod2Button"));
    EXPECT_FALSE(isOn("eraseMethod1Button"));

    // The canvas's "cancelled" notification shows the selected method again.
    button("eraseMethod3Button")->setState(1);
    button("eraseMethod2Button")->setState(0);
    NotificationCenter::defaultCenter().post(DrawingToolbarController::kValidateMethodButtons);
    EXPECT_TRUE(isOn("eraseMethod2Button"));
    EXPECT_FALSE(isOn("eraseMethod3Button"));
}

TEST_F(PaletteErase, CallsOfTheMainWindow)
{
    auto* count = control<QKTextView>("imagesCountTextView");
    // Counts of 0 and −2 hide the field and leave it empty. Positive counts show the number.
    const std::pair<qint64, QString> counts[] = {{3, "3"}, {0, ""}, {12, "12"}, {-2, ""}};
    for (const auto& [n, text] : counts) {
        palette->setCountOfImagesForErase(n);
        EXPECT_EQ(count->isVisible(), n > 0) << n;
        EXPECT_EQ(count->string(), text) << n;
    }

    auto* column = control<TLDisablingView>("backgroundView");
    palette->disable();
    EXPECT_FALSE(column->interactionsEnabled());
    palette->enable();
    EXPECT_TRUE(column->interactionsEnabled());

    click("helpButton");
    EXPECT_EQ(delegate.count("fastHelp"), 1);
    click("addImageButton");
    EXPECT_EQ(delegate.count("addImage"), 1);

    // The erase tips: a topic closes the window and asks for its movie; the window is let go.
    click("eraseTipsButton");
    // A guarded pointer becomes null once the window controller is deleted, which the sent
    // DeferredDelete events bring about.
    QPointer<TLEraseHelpWindowController> tips = palette->eraseHelpWindowController();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->window()->isVisible());
    // Picking a topic closes the window and asks the delegate for that topic's movie.
    tips->removeWiresClick();
    EXPECT_FALSE(tips->window()->isVisible());
    EXPECT_EQ(delegate.last("helpVideo").toString(), TLWiresRetouchTutorialHelpVideo);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tips.isNull()) << "the palette lets the window go";

    // Closed with its close button: no movie, and a new window the next time.
    click("eraseTipsButton");
    tips = palette->eraseHelpWindowController();
    ASSERT_TRUE(tips);
    // Closing with the close button also frees the controller but asks for no movie, so the count
    // stays at the earlier 1.
    tips->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tips.isNull());
    EXPECT_EQ(delegate.count("helpVideo"), 1) << "no topic, no video";
}
