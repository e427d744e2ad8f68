// The welcome window: which page each new window starts on, navigation with wrapping, the check
// box stored only when the window ends, the window's end (Continue or close) stopping its modal
// loop, and the newsletter sign-up through a scripted form poster.
#include "export/TLWelcomeScreenWindowController.h"
#include "kit/QKTextView.h"
#include "kit/ServiceUtils.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "kit/TLPageControl.h"
#include "kit/TLSpinner.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ModalWindowLoop.h"
#include "support/ScriptedFormPoster.h"
#include "support/TestData.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Controller = TLWelcomeScreenWindowController;

// The expected values are the stored index plus one, moved back into range: past the end gives 0
// and below zero gives the last page. So 9 of 3 becomes 10 and then 0, while -5 becomes -4 and
// then 2.
TEST(WelcomeScreen, EachNewWindowStartsOnThePageAfterTheLastOne)
{
    struct Case {
        QVariant stored;
        int count;
        int expected;
    };
    const Case cases[] = {
        {QVariant(), 3, 0},                       // never shown: the first page
        {0, 3, 1},          {1, 3, 2}, {2, 3, 0}, // after the last page, the first again
        {9, 3, 0},                                // a stored index past the end
        {-5, 3, 2},                               // below the start wraps to the last page
        {QVariant(), 0, 0},                       // no pages at all
        {4, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller::startPageIndex(c.stored, c.count), c.expected)
            << c.stored.toString().toStdString() << " of " << c.count;
    // With no pages, even a negative index gives 0 rather than a last page of -1.
    EXPECT_EQ(Controller::validatedPageIndex(-1, 0), 0) << "no page to wrap to";
}

// Only the "data" array is read, and only its object entries become pages. The number 3 is
// skipped, and an entry with text alone still counts; any other root or key gives no pages.
TEST(WelcomeScreen, PagesComeFromTheDataListOnly)
{
    EXPECT_EQ(Controller::pagesFromJson(
                  R"({"data": [{"text": "a", "imageName": "b"}, 3, {"text": "c"}]})")
                  .size(),
              2);
    for (const QByteArray& json :
         {QByteArray("not json"), QByteArray(R"({"pages": []})"), QByteArray("[]"), QByteArray()})
        EXPECT_TRUE(Controller::pagesFromJson(json).isEmpty()) << json.toStdString();
}

// Each test has its own settings file, so the stored page index and the check box start out
// absent.
class WelcomeWindow : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    UserDefaults defaults{QString::fromStdString(dir.file("settings.ini").string())};
};

TEST_F(WelcomeWindow, StoresItsStartPageAndWalksThePagesWithWrapping)
{
    // Construction alone stores the start page and stores the startup flag as true when absent,
    // before any window exists.
    Controller first(defaults);
    const int count = static_cast<int>(first.data().size());
    ASSERT_GE(count, 3) << "the bundled introduction";
    EXPECT_EQ(first.currentPageIndex(), 0);
    EXPECT_EQ(defaults.integer(Controller::kCurrentPageIndexKey), 0);
    EXPECT_TRUE(defaults.boolValue(Controller::kShowWelcomeScreenOnStartupKey))
        << "stored as on when absent";

    // With the last page stored, the next controller wraps to 0 and stores that at construction.
    defaults.setInteger(Controller::kCurrentPageIndexKey, count - 1);
    Controller window(defaults);
    EXPECT_EQ(window.currentPageIndex(), 0);
    EXPECT_EQ(defaults.integer(Controller::kCurrentPageIndexKey), 0);

    // window() builds the widgets. The lambda checks the index, page control, text and image
    // together, so each navigation must update all four.
    window.window();
    const auto shows = [&](int page) {
        const QVariantMap expected = window.data().at(page).toMap();
        return window.currentPageIndex() == page &&
               window.pageControl()->indexOfSelectedPage() == unsigned(page) &&
               window.infoTextField()->text() == expected.value(Controller::kTextKey).toString() &&
               window.imageView()->image().name() ==
                   expected.value(Controller::kImageNameKey).toString();
    };
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(window.pageControl()->pagesCount(), unsigned(count));
    EXPECT_FALSE(window.imageView()->image().isNull()) << "every page's picture is in the skin";
    window.onShowPreviousPageButtonClicked();
    EXPECT_TRUE(shows(count - 1)) << "previous on the first page shows the last";
    window.onShowNextPageButtonClicked();
    EXPECT_TRUE(shows(0)) << "next on the last page shows the first";
    window.pageControl()->setIndexOfSelectedPage(2);
    window.pageControlClicked();
    EXPECT_TRUE(shows(2));
    // Only construction writes the index, so after three moves the 0 stored earlier is still
    // there.
    EXPECT_EQ(defaults.integer(Controller::kCurrentPageIndexKey), 0) << "navigation stores nothing";
}

TEST_F(WelcomeWindow, TheCheckBoxIsStoredOnlyWhenTheWindowEnds)
{
    // Ended by Continue, and by the close button: both store, stop the loop and call back once.
    for (const bool byClose : {false, true}) {
        defaults.setBool(Controller::kShowWelcomeScreenOnStartupKey, true);
        Controller welcome(defaults);
        int callbacks = 0;
        welcome.setCallback([&] { ++callbacks; });
        welcome.window();
        // Three toggles go from on to off, on, then off. The tick image follows each toggle, but
        // the stored value stays on until the window ends.
        welcome.toggleShowOnStartupButtonClicked();
        EXPECT_TRUE(welcome.tickImageView()->image().isNull()) << "off shows no tick";
        welcome.toggleShowOnStartupButtonClicked();
        EXPECT_FALSE(welcome.tickImageView()->image().isNull());
        welcome.toggleShowOnStartupButtonClicked();
        EXPECT_TRUE(defaults.boolValue(Controller::kShowWelcomeScreenOnStartupKey))
            << "not stored yet";

        // The ending action is queued with a zero timer because runModalForWindow blocks until its
        // loop stops, so the action must run inside that loop.
        QTimer::singleShot(0,
                           [&] { byClose ? welcome.close() : welcome.continueButton()->click(); });
        ModalWindowLoop::runModalForWindow(welcome.window());
        EXPECT_FALSE(defaults.boolValue(Controller::kShowWelcomeScreenOnStartupKey)) << byClose;
        EXPECT_FALSE(welcome.window()->isVisible());
        EXPECT_FALSE(ModalWindowLoop::isRunning());
        // Closing again after the loop ended must not call back a second time, so the count stays
        // at one.
        welcome.close();
        EXPECT_EQ(callbacks, 1) << byClose;
    }
}

class WelcomeSignUp : public WelcomeWindow {
protected:
    // Types the address, clicks Subscribe with a poster answering reply installed, waits until
    // the form settles and answers what was posted.
    std::vector<testsupport::ScriptedFormPoster::Post>
    subscribe(Controller& welcome, std::optional<QByteArray> reply, const QString& email)
    {
        // The scripted poster answers each post with reply, or fails when there is none. The raw
        // pointer lets the test read its posts after ServiceUtils has taken ownership.
        auto poster = std::make_unique<testsupport::ScriptedFormPoster>(std::move(reply));
        const auto* installed = poster.get();
        ServiceUtils::setFormPoster(std::move(poster));
        welcome.window();
        welcome.subscribeEmailTextField()->setText(email);
        welcome.subscribeButton()->click();
        EXPECT_TRUE(welcome.subscribeButton()->isHidden());
        EXPECT_TRUE(welcome.noSpamTextField()->isHidden());
        // The callers expect this click to add no post.
        welcome.subscribeButton()->click(); // a second click while the request runs
        // The form has settled once the button is back (failure or invalid address) or the
        // thank-you box shows (success).
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !welcome.subscribeButton()->isHidden() ||
                       welcome.thankYouBox()->isVisibleTo(welcome.window());
            },
            10000));
        const auto posts = installed->posts();
        // The poster is uninstalled so later controllers and tests do not post to it.
        ServiceUtils::setFormPoster(nullptr);
        return posts;
    }
};

TEST_F(WelcomeSignUp, SuccessThanksTheUserAndFailuresOfferSubscribeAgain)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> reply; // nothing: the post failed (no answer, an error status)
        bool thanked;
    };
    const Case cases[] = {
        {"success", R"({"status": "success"})", true},
        {"refused", R"({"status": "error"})", false},
        {"not JSON", "<html>busy</html>", false},
        {"server error", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller welcome(defaults);
        const auto posts = subscribe(welcome, c.reply, "reader@example.com");
        ASSERT_EQ(posts.size(), 1u) << "the second click sent nothing";
        // The address is URL-encoded, with @ as %40, and followed by approved=1 after a doubled
        // ampersand.
        EXPECT_TRUE(posts[0].form.endsWith("email=reader%40example.com&&approved=1"));
        // Success shows the thank-you box and hides the field background and button. Any failure
        // leaves them visible so the user can subscribe again, and every case hides the spinner
        // and the invalid-address note.
        EXPECT_EQ(welcome.thankYouBox()->isVisibleTo(welcome.window()), c.thanked);
        EXPECT_EQ(welcome.emailFieldBackground()->isHidden(), c.thanked);
        EXPECT_EQ(welcome.subscribeButton()->isHidden(), c.thanked);
        EXPECT_TRUE(welcome.progressIndicator()->isHidden());
        EXPECT_TRUE(welcome.invalidEmailTextField()->isHidden());
    }
}

TEST_F(WelcomeSignUp, AnInvalidAddressNeverReachesTheNetwork)
{
    Controller welcome(defaults);
    // The poster would answer success, yet no post reaches it, so the address is checked before
    // posting.
    EXPECT_TRUE(
        subscribe(welcome, QByteArray(R"({"status": "success"})"), "not an address").empty());
    EXPECT_FALSE(welcome.subscribeButton()->isHidden());
    EXPECT_FALSE(welcome.invalidEmailTextField()->isHidden());
    EXPECT_TRUE(welcome.progressIndicator()->isHidden());
}

} // namespace
