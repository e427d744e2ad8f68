// Handing the photo to the mail client: the xdg-email call (a recording stand-in first on PATH,
// and the real tool with a recording MAILER), the attachment as the client finds it, failures
// shown to the user, the day-long keeping of attachments, and the Mail panel in the pane.
#include "sharing/FakeMailTool.h"
#include "sharing/RequestTestSupport.h"
#include "sharing/SharingTestSupport.h"

#include "platform/foundation/Localisation.h"
#include "platform/image/ImageSource.h"
#include "sharing/SharingPanels.h"
#include "sharing/mail/EmailComposer.h"
#include "sharing/mail/MailAttachmentFolder.h"
#include "sharing/mail/TLMailViewController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A solid-coloured picture of the given size, so tests can check the size that reaches the mail
// tool.
Picture photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(220, 90, 30));
    return Picture::fromQImage(image);
}

// TIFF Artist metadata that the tests expect to find again inside the JPEG the tool receives.
const QVariantMap kProperties{{"{TIFF}", QVariantMap{{"Artist", "Mail test"}}}};

// Hidden files are listed too, so stray dot-files in the attachment folder also count as waiting.
QStringList attachmentsWaiting()
{
    return QDir(MailAttachmentFolder::path()).entryList(QDir::Files | QDir::Hidden);
}

// The fake tool is on PATH for the fixture's life; its destructor restores PATH and clears its
// variables.
class MailTest : public ::testing::Test {
protected:
    // Each test starts without attachments, also when tests share a process.
    MailTest() { QDir(MailAttachmentFolder::path()).removeRecursively(); }

    sharingtest::FakeMainWindow mainWindow;
    sharingtest::FakeMailTool tool;
};

TEST_F(MailTest, TheToolGetsSubjectBodyAndAWholeJpegThatStaysForTheClient)
{
    SharingWindowController::sendEmailImage(photo(64, 48), kProperties);
    // calls() lists only runs that wrote their done marker, so this waits for a finished run.
    ASSERT_TRUE(waitUntil([&] { return tool.calls().size() == 1; }));
    const QString call = tool.calls().first();
    const QStringList arguments = sharingtest::FakeMailTool::arguments(call);
    // Seven arguments: the six options checked next, then the attachment path.
    ASSERT_EQ(arguments.size(), 7) << arguments.join(" | ").toStdString();
    EXPECT_EQ(arguments.mid(0, 6), QStringList({"--utf8", "--subject", tr_key("email_subject"),
                                                "--body", tr_key("email_message"), "--attach"}));
    const QString attachment = arguments[6];
    EXPECT_EQ(QFileInfo(attachment).absolutePath(), MailAttachmentFolder::path());
    EXPECT_TRUE(attachment.endsWith(".jpg"));

    // What the tool found when it ran.
    const ImageSource seen(sharingtest::FakeMailTool::attachmentCopy(call));
    // The copy taken while the tool ran is a valid JPEG at the photo's 64×48 with the Artist tag
    // kept, so the file was complete before the tool started.
    ASSERT_TRUE(seen.isValid());
    EXPECT_EQ(seen.typeIdentifier(), "public.jpeg");
    EXPECT_EQ(seen.size(), QSize(64, 48));
    EXPECT_EQ(seen.properties().value("{TIFF}").toMap().value("Artist"), "Mail test");

    QTest::qWait(50); // any alert would have come with the tool's end
    EXPECT_TRUE(mainWindow.alerts().isEmpty());
    // The attachment outlives the tool's run and stays in the folder afterwards.
    EXPECT_TRUE(QFileInfo::exists(attachment)) << "the client reads it when the message is sent";
}

TEST_F(MailTest, NoMailClientShowsTheAlertAndTakesTheAttachmentBack)
{
    struct Case {
        const char* name;
        std::function<void()> breakTool;
    };
    // An exit status of 3 and a missing tool each raise the same "Mail application not found"
    // alert.
    const std::vector<Case> cases{
        {"the tool ends with status 3", [&] { tool.exitWith(3); }},
        {"the tool is missing", [&] { tool.uninstall(); }},
    };
    // The main window keeps its alerts across the loop, so each case waits for one alert more than
    // the count so far.
    int alerts = 0;
    for (const Case& c : cases) {
        c.breakTool();
        SharingWindowController::sendEmailImage(photo(32, 32), {});
        ASSERT_TRUE(waitUntil([&] { return mainWindow.alerts().size() == alerts + 1; })) << c.name;
        ++alerts;
        EXPECT_EQ(mainWindow.alerts().last()->text(), tr_key("Mail application not found"))
            << c.name;
        // After a failure the attachment written for that message is removed.
        EXPECT_TRUE(waitUntil([] { return attachmentsWaiting().isEmpty(); })) << c.name;
    }
}

TEST_F(MailTest, AFailedWriteShowsItsErrorAndStartsNoMail)
{
    // 70000 pixels is wider than the 16-bit width field of a JPEG can hold, so writing the
    // attachment fails. An alert with a different, non-empty text appears, no tool runs and
    // nothing stays in the folder.
    SharingWindowController::sendEmailImage(photo(70000, 1), {});
    ASSERT_TRUE(waitUntil([&] { return !mainWindow.alerts().isEmpty(); }));
    EXPECT_NE(mainWindow.alerts().first()->text(), tr_key("Mail application not found"));
    EXPECT_FALSE(mainWindow.alerts().first()->text().isEmpty());
    EXPECT_TRUE(tool.calls().isEmpty());
    EXPECT_TRUE(attachmentsWaiting().isEmpty());
}

TEST_F(MailTest, AttachmentsOlderThanADayGoAtTheNextMessage)
{
    ASSERT_TRUE(QDir().mkpath(MailAttachmentFolder::path()));
    // Creates an empty file and backdates its modification time by ageSeconds.
    const auto attachmentAged = [](const QString& name, qint64 ageSeconds) {
        QFile file(QDir(MailAttachmentFolder::path()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                         QFileDevice::FileModificationTime);
    };
    // One file is a minute past kKeepSeconds and the other ten minutes short of it; sending a
    // message removes only the first.
    attachmentAged("old.jpg", MailAttachmentFolder::kKeepSeconds + 60);
    attachmentAged("recent.jpg", MailAttachmentFolder::kKeepSeconds - 600);

    SharingWindowController::sendEmailImage(photo(16, 16), {});
    ASSERT_TRUE(waitUntil(
        [&] { return tool.calls().size() == 1 && !attachmentsWaiting().contains("old.jpg"); }));
    EXPECT_TRUE(attachmentsWaiting().contains("recent.jpg"));
    // Two files remain: recent.jpg and the attachment just written.
    EXPECT_EQ(attachmentsWaiting().size(), 2) << "the recent one and the new one";
}

// The panel in a real pane with the program's own registry.
class MailPanelTest : public MailTest {
protected:
    // Builds the pane on the mail type with its view inside the main window. The dynamic_cast
    // leaves panel null if the current controller is not a mail panel, which each test asserts
    // against.
    void SetUp() override
    {
        registerSharingPanels(registry);
        pane = std::make_unique<SharingWindowController>(kSharingTypeMail, registry);
        pane->setDelegate(&delegate);
        pane->setSharingImage(photo(1000, 600));
        pane->view()->setParent(mainWindow.contentView());
        panel = dynamic_cast<TLMailViewController*>(pane->currentViewController());
    }
    void TearDown() override
    {
        // Deleting the pane and then delivering posted DeferredDelete events makes widgets
        // scheduled for deletion go before the next test starts.
        pane.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SharingPanelRegistry registry;
    sharingtest::RecordingWindowDelegate delegate;
    std::unique_ptr<SharingWindowController> pane;
    TLMailViewController* panel = nullptr;
};

TEST_F(MailPanelTest, EachPressComposesAMessageAtTheChosenSizeAndTheDialogStays)
{
    ASSERT_NE(panel, nullptr);
    // The mail panel cannot upload, so the pane hides its Upload button.
    EXPECT_FALSE(panel->canUpload());
    EXPECT_TRUE(pane->buttonUpload()->isHidden());
    // The delegate supplies the metadata that each composed attachment must carry.
    delegate.properties = kProperties;
    pane->buttonResolutionClick();
    TLPopoverView* list = pane->resolutionPopoverView();
    ASSERT_NE(list, nullptr);
    list->delegate()->tlPopoverViewDidSelectCellAtIndex(nullptr,
                                                        2); // not from the pane's list: ignored
    // Choosing entry 2 from the pane's own list sets the size. The 1000×600 photo comes out at
    // 640×384, keeping its proportions (600 × 640 / 1000 = 384).
    list->delegate()->tlPopoverViewDidSelectCellAtIndex(list, 2);

    panel->sendMailButton()->click();
    panel->sendMailButton()->click();
    ASSERT_TRUE(waitUntil([&] { return tool.calls().size() == 2; }));
    for (const QString& call : tool.calls()) {
        const ImageSource seen(sharingtest::FakeMailTool::attachmentCopy(call));
        EXPECT_EQ(seen.size(), QSize(640, 384));
        EXPECT_EQ(seen.properties().value("{TIFF}").toMap().value("Artist"), "Mail test");
    }
    // Each press writes its own attachment, so the two runs get different file paths.
    EXPECT_NE(sharingtest::FakeMailTool::arguments(tool.calls()[0]).last(),
              sharingtest::FakeMailTool::arguments(tool.calls()[1]).last());
    EXPECT_EQ(mainWindow.fullScreenSwitches, 0);
    EXPECT_EQ(delegate.dialogCloses, 0) << "outside full screen the sharing dialog stays";
}

TEST_F(MailPanelTest, InFullScreenTheWindowLeavesItAndTheDialogCloses)
{
    ASSERT_NE(panel, nullptr);
    // With the window in full screen, pressing Upload leaves full screen once and closes the
    // dialog once.
    mainWindow.fullScreen = true;
    pane->buttonUploadClick(); // the same as Send
    ASSERT_TRUE(waitUntil([&] { return delegate.dialogCloses == 1; }));
    EXPECT_EQ(mainWindow.fullScreenSwitches, 1);
    EXPECT_FALSE(mainWindow.fullScreen);
    EXPECT_TRUE(waitUntil([&] { return tool.calls().size() == 1; }))
        << "the message is composed all the same";
}

TEST_F(MailPanelTest, BackReleasesThePanel)
{
    ASSERT_NE(panel, nullptr);
    // The QPointer turns null when the panel's view is deleted, which the wait below relies on.
    QPointer<QWidget> view = panel->view();
    pane->buttonBackClick();
    EXPECT_EQ(pane->currentViewController(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); })) << "the panel and its view go";
}

// The real xdg-email, the desktop's mail client named by MAILER.
TEST(RealEmailToolTest, TheMailtoAddressCarriesSubjectBodyAndAttachment)
{
    // The test is skipped where xdg-email is missing.
    if (QStandardPaths::findExecutable(EmailComposer::program).isEmpty())
        GTEST_SKIP() << "xdg-email is not installed (scripts/install-deps)";
    QTemporaryDir folder;
    const QString recorder = folder.filePath("mailer");
    const QString recorded = folder.filePath("mailto");
    {
        QFile script(recorder);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The recorder writes its first argument, the mailto address xdg-email hands to MAILER,
        // into the recorded file; %1 is that file's path inside single quotes.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(recorded).toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The attachment name holds a space, so the path must come back decoded from the mailto query.
    const QString attachment = folder.filePath("photo one.jpg");
    QImage(4, 4, QImage::Format_RGB32).save(attachment, "JPG");
    qputenv("MAILER", recorder.toUtf8());

    EmailComposer composer;
    std::optional<bool> composed;
    // A non-ASCII subject and a body with '&' must be escaped in the mailto query and decode back
    // unchanged.
    composer.compose("Photo ünd more", "Hello & welcome", attachment,
                     [&](bool ok) { composed = ok; });
    ASSERT_TRUE(waitUntil([&] { return composed.has_value(); }));
    qunsetenv("MAILER");
    EXPECT_TRUE(*composed);
    QFile file(recorded);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QUrl mailto(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(mailto.scheme(), "mailto");
    const QUrlQuery query(mailto);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Photo ünd more");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Hello & welcome");
    // The attach item carries the attachment's full path.
    EXPECT_EQ(query.queryItemValue("attach", QUrl::FullyDecoded), attachment);
}

} // namespace
