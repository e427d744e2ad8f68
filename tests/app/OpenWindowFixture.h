#pragma once
// A launched document window with its real opening and painter (offscreen, the canvas on its
// CPU surface), its own settings and scratch folder, and helpers to open photos and answer the
// alerts and panels that opening shows. Waits run the event loop under one generous deadline.
#include "PhotoFiles.h"

#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "app/opening/ImageOpening.h"
#include "app/painter/PainterTools.h"
#include "app/services/DocumentSavingService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/TLProgress.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace openwindow {

// The save question, answered by the test: it keeps the continuation it was given.
class AnsweringSaving : public DocumentSavingService {
public:
    void closeDocumentWithSaving() override {}
    void saveDocumentIfUserNeededWithContinueSelector(std::function<void()> continuation) override
    {
        ++questions;
        waiting = std::move(continuation);
    }
    void saveImage() override {}
    void saveImageThen(std::function<void()>) override {}
    void onOk() override {}
    bool isSaving() const override { return false; }
    void answerCancel() { waiting = {}; }
    void answerDontSave() { std::exchange(waiting, {})(); }

    int questions = 0;
    std::function<void()> waiting;
};

class OpenWindowFixture : public ::testing::Test {
protected:
    static constexpr int kDeadlineMilliseconds = 20000;

    VanteloViewController& launch(const QStringList& arguments = {"quorvel"})
    {
        documentController = std::make_unique<QKDocumentController>(
            AppContext{defaults.get(), arguments, menu.get()});
        document = &documentController->openUntitledDocumentAndDisplay();
        return window();
    }

    void TearDown() override
    {
        if (document && window().painterTools() && painter().painterView())
            painter().painterView()->waitForBackgroundWork();
        Dispatch::waitForGlobalQueues();
        documentController.reset();
    }

    VanteloViewController& window() { return *document->vanteloViewController(); }
    ImageOpening& opening() { return dynamic_cast<ImageOpening&>(*window().imageOpening()); }
    PainterTools& painter() { return dynamic_cast<PainterTools&>(*window().painterTools()); }
    CIZuradEriraView* canvas() { return painter().painterView(); }

    // Runs the event loop until the condition holds; false when the deadline passed first.
    static bool waitFor(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(kDeadlineMilliseconds);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    // Toggles full screen and waits until the window covers the screen (on) or no longer does.
    void toggleFullScreenAndWait(bool on)
    {
        TLWindow* shown = window().tlWindow();
        window().enterFullScreenMode();
        ASSERT_TRUE(waitFor([&] {
            const bool coversScreen = shown->size() == shown->screen()->geometry().size();
            return window().isFullScreen() == on && coversScreen == on;
        }));
    }
    void setMinimisedAndWait(bool on)
    {
        TLWindow* shown = window().tlWindow();
        on ? shown->showMinimized() : shown->showNormal();
        ASSERT_TRUE(waitFor([&] { return shown->isMinimized() == on; }));
    }

    QString scratchFile(const char* name) const
    {
        return QString::fromStdString(scratch.file(name).string());
    }
    static QString dataFile(const char* name)
    {
        return QString::fromStdString(testsupport::dataFile(name).string());
    }

    // Opens the file through the road with no save question and waits until the road has ended
    // (installed, or an alert up).
    void openAndWait(const QString& path)
    {
        opening().openImageURL(QUrl::fromLocalFile(path));
        ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    }

    QMessageBox* alert() { return window().tlWindow()->findChild<QMessageBox*>("openingAlert"); }
    QFileDialog* openPanel() { return window().tlWindow()->findChild<QFileDialog*>("openPanel"); }
    void dismissAlert()
    {
        ASSERT_TRUE(waitFor([&] { return alert() && alert()->isVisible(); }));
        alert()->buttons().first()->click();
        ASSERT_TRUE(waitFor([&] { return !alert() || !alert()->isVisible(); }));
    }

    bool isSheetUp() { return TLProgress::isProgressActive(window().window()); }

    AnimationScale instant{0};
    testsupport::ScratchDir scratch;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(
        QString::fromStdString(scratch.file("settings.conf").string()));
    std::unique_ptr<MainMenu> menu = std::make_unique<MainMenu>();
    std::unique_ptr<QKDocumentController> documentController;
    MyDocument* document = nullptr;
};

} // namespace openwindow
