// The small auxiliary windows: preferences stored at once, the about window's version and link,
// the acknowledgements page, the review request's three answers, and how each window reports its
// end to the main window controller. URLs are caught before they reach the desktop.
#include "export/AboutWindowController.h"
#include "export/AcknowledgementsWindowController.h"
#include "export/PreferencesWindowController.h"
#include "export/TLReviewAppViewController.h"
#include "export/TLWelcomeScreenWindowController.h"
#include "kit/AttributedStringHyperlink.h"
#include "kit/HyperlinkTextField.h"
#include "kit/TLButton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "support/TestData.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

constexpr int kDeadlineMs = 5000;

// Records every release report with the controller that sent it and whether that controller was
// modal.
struct ReleaseRecorder : TLWindowControllerDelegate {
    std::vector<std::pair<QObject*, bool>> releases;
    void tlWindowControllerWantsRelease(QObject* controller, bool modal) override
    {
        releases.emplace_back(controller, modal);
    }
};

class SmallWindows : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    UserDefaults defaults{QString::fromStdString(dir.file("settings.ini").string())};
    ReleaseRecorder recorder;

    // Closes the controller's window and waits for its one report.
    void expectReleaseOnClose(WindowController& controller, bool modal)
    {
        // The delegate has to be set before the window is shown; the report arrives later through
        // the event loop, so the check waits for it and then requires that exactly one came.
        controller.setDelegate(&recorder);
        controller.showWindow();
        controller.close();
        EXPECT_FALSE(controller.window()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.releases.empty(); }, kDeadlineMs));
        EXPECT_EQ(recorder.releases.size(), 1u);
        EXPECT_EQ(recorder.releases.front().first, &controller);
        EXPECT_EQ(recorder.releases.front().second, modal);
        // Cleared so the same recorder can be used again within a test.
        recorder.releases.clear();
    }
};

TEST_F(SmallWindows, PreferencesStoreEachChangeAtOnce)
{
    defaults.setString(PreferencesWindowController::kDoubleClickActionKey,
                       "Something typed by hand");
    PreferencesWindowController preferences(defaults);
    // window() builds the widgets, and the controls are read only after it.
    preferences.window();
    QComboBox* action = preferences.doubleClickActionPopUp();
    EXPECT_EQ(action->currentIndex(), 0) << "an unknown value shows as nothing";
    EXPECT_TRUE(preferences.showWelcomeScreenCheckBox()->isChecked()) << "absent counts as on";

    const std::pair<int, QVariant> choices[] = {
        {1, "Image fit to screen"},
        {2, "Hide bottom menu"},
        {0, QVariant()}, // nothing: the setting is removed
    };
    for (const auto& [index, stored] : choices) {
        action->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which comes only from user action, so the test
        // emits it to reach the controller's handler.
        emit action->activated(index);
        // A fresh UserDefaults on the same file proves the choice went to disk and not only into
        // memory.
        UserDefaults reread(defaults.filePath());
        EXPECT_EQ(reread.object(PreferencesWindowController::kDoubleClickActionKey), stored)
            << index;
    }
    preferences.showWelcomeScreenCheckBox()->setChecked(false);
    EXPECT_FALSE(UserDefaults(defaults.filePath())
                     .boolValue(TLWelcomeScreenWindowController::kShowWelcomeScreenOnStartupKey));

    // A second controller on the same defaults must show both stored values, the choice and the
    // welcome box that was turned off.
    defaults.setString(PreferencesWindowController::kDoubleClickActionKey, "Hide bottom menu");
    PreferencesWindowController again(defaults);
    again.window();
    EXPECT_EQ(again.doubleClickActionPopUp()->currentIndex(), 2);
    EXPECT_FALSE(again.showWelcomeScreenCheckBox()->isChecked());
    expectReleaseOnClose(again, false);
}

TEST_F(SmallWindows, AboutShowsTheVersionAndTheProjectLink)
{
    const std::tuple<QString, QString, QString> versions[] = {
        {"1.0.0", "1", "Version 1.0.0 (1)"},
        {"2.3", "", "Version 2.3"},
        {"", "7", ""},
    };
    for (const auto& [shortVersion, build, text] : versions)
        EXPECT_EQ(AboutWindowController::versionText(shortVersion, build), text);

    testsupport::UrlCatcher catcher;
    AboutWindowController about;
    about.window();
    EXPECT_FALSE(about.preReleaseLabel()->isVisibleTo(about.window()));
    EXPECT_TRUE(about.versionLabel()->text().startsWith("Version "));
    EXPECT_TRUE(about.linkLabel()->text().contains("href=\"https://www.quorvel.org\""));
    EXPECT_EQ(about.linkLabel()->cursor().shape(), Qt::PointingHandCursor);
    // Activating the link hands the URL to the desktop, where the catcher takes it.
    emit about.linkLabel()->linkActivated("https://www.quorvel.org");
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl("https://www.quorvel.org")});

    // OK and the close button both end it modally.
    expectReleaseOnClose(about, true);
    // A second controller checks the OK button on its own, since the first one is already closed.
    AboutWindowController viaOk;
    viaOk.setDelegate(&recorder);
    viaOk.showWindow();
    viaOk.okButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.releases.empty(); }, kDeadlineMs));
    EXPECT_TRUE(recorder.releases.front().second);
    EXPECT_FALSE(viaOk.window()->isVisible());
}

TEST_F(SmallWindows, AcknowledgementsNameEachLibraryWithItsLicence)
{
    testsupport::UrlCatcher catcher;
    AcknowledgementsWindowController acknowledgements;
    // window() builds the text view, so textView() is asked for only after it returned a window.
    QTextBrowser* text = acknowledgements.window() ? acknowledgements.textView() : nullptr;
    ASSERT_NE(text, nullptr);
    const QString page = text->toPlainText();
    for (const char* name :
         {"Open Sans", "Qt 6", "oneTBB", "Loki", "OpenImageIO", "LibRaw", "Exiv2", "Boost",
          "OpenSSL", "zlib", "QtKeychain", "libgphoto2", "SANE"})
        EXPECT_TRUE(page.contains(name)) << name;
    EXPECT_TRUE(page.contains("Apache License 2.0") && page.contains("GNU LGPL 3.0") &&
                page.contains("MIT License"));
    emit text->anchorClicked(QUrl("https://www.libraw.org/"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl("https://www.libraw.org/")})
        << "links open outside the window";
    // An empty source shows the click did not open the page inside the browser itself.
    EXPECT_FALSE(text->source().isValid());
    expectReleaseOnClose(acknowledgements, false);
}

TEST(Hyperlink, TheWholeTextBecomesOneEscapedLink)
{
    EXPECT_EQ(AttributedStringHyperlink::hyperlinkFromString("quorvel.org",
                                                             QUrl("https://quorvel.org/a?b=1&c=2")),
              "<a href=\"https://quorvel.org/a?b=1&amp;c=2\" style=\"color: #0000ff; "
              "text-decoration: underline;\">"
              "quorvel.org</a>");
    // Both the text and the URL are escaped, so neither the markup in the text nor the quote that
    // tries to close the href can start a tag.
    const QString hostile = AttributedStringHyperlink::hyperlinkFromString(
        "<b>x</b>", QUrl("https://x.org/\"><script>"));
    EXPECT_FALSE(hostile.contains("<b>"));
    EXPECT_FALSE(hostile.contains("<script>"));
}

struct ReviewAnswers : TLReviewAppViewControllerDelegate {
    std::vector<bool> answers;
    void modalViewControllerDidFinish(TLReviewAppViewController*, bool isCanceled) override
    {
        answers.push_back(isCanceled);
    }
};

TEST_F(SmallWindows, TheReviewRequestAnswersOnceAndOpensThePageOnlyForReview)
{
    // A scale of 0 makes animations finish at once, so the fade-in has already reached full
    // opacity.
    AnimationScale instant(0);
    struct Case {
        const char* name;
        QString configuredPage;
        void (TLReviewAppViewController::*answer)();
        QList<QUrl> opened;
        bool isCanceled;
    };
    // With no configured page, Review opens the appstream address; a configured page takes its
    // place. Only No counts as canceled.
    const Case cases[] = {
        {"review",
         {},
         &TLReviewAppViewController::reviewButtonClick,
         {QUrl("appstream://org.quorvel.Quorvel")},
         false},
        {"review elsewhere",
         "https://apps.example.org/quorvel",
         &TLReviewAppViewController::reviewButtonClick,
         {QUrl("https://apps.example.org/quorvel")},
         false},
        {"later", {}, &TLReviewAppViewController::remindMeLaterButtonClick, {}, false},
        {"no", {}, &TLReviewAppViewController::noButtonClick, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only appstream and https URLs are caught for this case.
        testsupport::UrlCatcher catcher({"appstream", "https"});
        defaults.setString(TLReviewAppViewController::kReviewPageURLKey, c.configuredPage);
        TLReviewAppViewController review(defaults);
        EXPECT_DOUBLE_EQ(Animation::opacity(review.view()), 1.0) << "faded in";
        ReviewAnswers delegate;
        review.setDelegate(&delegate);
        (review.*c.answer)();
        (review.*c.answer)(); // a second click
        // Two more clicks, the last of them No, must not add a second answer or change the first.
        review.noButtonClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.answers.empty(); }, kDeadlineMs));
        EXPECT_EQ(delegate.answers, std::vector<bool>{c.isCanceled});
        EXPECT_EQ(catcher.urls, c.opened);
    }
}

TEST_F(SmallWindows, AReviewPageNothingOpensIsSaidInAnAlert)
{
    // No handler exists for this scheme, so opening the page fails.
    defaults.setString(TLReviewAppViewController::kReviewPageURLKey, "no-such-scheme://quorvel");
    TLReviewAppViewController review(defaults);
    ReviewAnswers delegate;
    review.setDelegate(&delegate);
    review.reviewButtonClick();
    const auto alertShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(alertShown, kDeadlineMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.answers.empty(); }, kDeadlineMs));
    // Even when the page cannot be opened, the request ends as not canceled.
    EXPECT_EQ(delegate.answers, std::vector<bool>{false});
    // Open message boxes are closed so they do not carry over into later tests.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            box->close();
}

} // namespace
