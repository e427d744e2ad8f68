// Quitting: every request is announced, an edited photo is asked about once however often the
// user asks to quit, the application ends once with the status decided first, and Cancel keeps
// it running. The window has its real save question.
#include "OpenWindowFixture.h"

#include "app/saving/DocumentSaving.h"
#include "app/saving/SavePrompt.h"
#include "export/TLModalWindowController.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <QPointer>

using namespace openwindow;

namespace {

enum class Photo { None, Clean, Edited };
enum class Reply { None, DontSave, Cancel };

class Termination : public OpenWindowFixture {
protected:
    void SetUp() override
    {
        announced_ = NotificationCenter::defaultCenter().addObserver(
            TLModalWindowController::kApplicationShouldTerminateNotification, nullptr,
            [this](const Notification&) { ++announcements; });
    }

    // A document controller that ends into exits rather than ending the test.
    void launchWith(Photo photo, bool pluginMode)
    {
        const QStringList arguments =
            pluginMode ? QStringList{"quorvel", "-TLPluginMode"} : QStringList{"quorvel"};
        if (photo == Photo::None) {
            documentController = std::make_unique<QKDocumentController>(
                AppContext{defaults.get(), arguments, menu.get()});
        } else {
            launch(arguments);
            window().tlWindow()->show();
            openAndWait(dataFile("coffee.png"));
            QCoreApplication::processEvents();
            if (photo == Photo::Edited)
                document->updateChangeCount(MyDocument::ChangeType::Done);
        }
        documentController->setApplicationExit([this](int status) { exits.append(status); });
    }

    QMessageBox* prompt()
    {
        if (!document)
            return nullptr;
        auto* saving = dynamic_cast<DocumentSaving*>(window().documentSaving());
        return saving ? saving->savePrompt() : nullptr;
    }

    // A quit request; notes a question that was not up before it.
    void requestQuit()
    {
        documentController->terminate();
        if (QMessageBox* shown = prompt(); shown && shown != lastPrompt_) {
            lastPrompt_ = shown;
            ++prompts;
        }
    }

    void answer(Reply reply)
    {
        const QMessageBox::ButtonRole role =
            reply == Reply::DontSave ? QMessageBox::DestructiveRole : QMessageBox::RejectRole;
        for (QAbstractButton* button : prompt()->buttons()) {
            if (prompt()->buttonRole(button) == role) {
                button->click();
                // The answer is taken on a later turn; Don't Save then closes the window.
                ASSERT_TRUE(waitFor(
                    [&] { return !prompt() && (reply != Reply::DontSave || !exits.isEmpty()); }));
                return;
            }
        }
        FAIL() << "no button for the answer";
    }

    int announcements = 0;
    int prompts = 0;
    QList<int> exits;

private:
    ObserverToken announced_;
    QPointer<QMessageBox> lastPrompt_;
};

TEST_F(Termination, EveryRequestIsAnnouncedAndTheApplicationEndsOnceAsDecided)
{
    struct Case {
        const char* name;
        Photo photo;
        bool pluginMode;
        bool noNeedSaveDocument;
        Reply reply;       // the answer to the question, when one is up after two requests
        int prompts;       // over three requests, the third after the answer
        int announcements; // each request's, and the closing window's own request
        QList<int> exits;
    };
    const Case cases[] = {
        {"no document", Photo::None, false, false, Reply::None, 0, 3, {0}},
        {"a clean photo", Photo::Clean, false, false, Reply::None, 0, 4, {0}},
        {"an edited photo, Don't Save", Photo::Edited, false, false, Reply::DontSave, 1, 4, {0}},
        {"an edited photo, Cancel, asked again",
         Photo::Edited,
         false,
         false,
         Reply::Cancel,
         2,
         3,
         {}},
        {"an edited photo after Don't Save for closing",
         Photo::Edited,
         false,
         true,
         Reply::None,
         0,
         4,
         {0}},
        {"plug-in mode, a clean photo: the host hears a cancel",
         Photo::Clean,
         true,
         false,
         Reply::None,
         0,
         4,
         {VanteloViewController::kPluginCancelExitStatus}},
        {"plug-in mode, an edited photo, Don't Save",
         Photo::Edited,
         true,
         false,
         Reply::DontSave,
         1,
         4,
         {VanteloViewController::kPluginCancelExitStatus}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announcements = prompts = 0;
        exits.clear();
        launchWith(c.photo, c.pluginMode);
        documentController->setNoNeedSaveDocument(c.noNeedSaveDocument);

        requestQuit();
        requestQuit();
        EXPECT_EQ(prompts, c.reply == Reply::None ? 0 : 1) << "one question, however often asked";
        if (c.reply != Reply::None) {
            EXPECT_TRUE(exits.isEmpty()) << "nothing ends under the question";
            answer(c.reply);
        }
        // Whatever ends later (Qt's own quit of the last window) keeps the status first decided.
        documentController->decideExitStatus(0);
        requestQuit();

        EXPECT_EQ(announcements, c.announcements);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(exits, c.exits);
        EXPECT_EQ(documentController->exitStatus().value_or(0), c.exits.value(0, 0));
        if (document) {
            EXPECT_EQ(window().tlWindow()->isVisible(), c.exits.isEmpty());
            if (prompt())
                answer(Reply::Cancel);
        }
        TearDown();
        document = nullptr;
    }
}

TEST_F(Termination, TheEndOfTheSessionWaitsForTheAnswerOnlyWhenItMayAsk)
{
    launchWith(Photo::Edited, false);
    EXPECT_TRUE(documentController->commitDataRequest(false)) << "nothing can be asked";
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_TRUE(exits.isEmpty());

    EXPECT_FALSE(documentController->commitDataRequest(true))
        << "the session waits for the question";
    ASSERT_NE(prompt(), nullptr);
    answer(Reply::DontSave);
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_TRUE(documentController->commitDataRequest(true));
    EXPECT_EQ(exits, QList<int>{0});
}

} // namespace
