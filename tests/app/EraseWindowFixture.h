#pragma once
// A launched window with a photo on its canvas and its real palette, for the erase tests: photos
// painted in code and opened through the real road, marks put straight into the canvas's mask,
// erases started with the palette's own Erase, an engine the test holds (or the real one), the
// canvas's alerts recorded, and a log of the erase method buttons' notifications.
#include "OpenWindowFixture.h"
#include "canvas/CanvasFakes.h"

#include "app/TLUndoManager.h"
#include "app/palette/DrawingToolbarController.h"
#include "kit/QKDialog.h"
#include "kit/TLButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/image/UniformType.h"

#include <QTest>

#include <memory>

namespace erasewindow {

using canvastest::FakeEngine;

// The erase method buttons' notifications as they are posted: "name" or "name=object".
class MethodButtonLog {
public:
    MethodButtonLog()
    {
        for (const QString& name : {DrawingToolbarController::kUnselectMethodButtons,
                                    DrawingToolbarController::kValidateMethodButtons}) {
            NotificationCenter::defaultCenter().addObserver(
                &owner_, name, nullptr, [this](const Notification& posted) {
                    const QVariant object = posted.userInfo.value(QStringLiteral("object"));
                    entries << (object.isValid() ? posted.name + "=" + object.toString()
                                                 : posted.name);
                });
        }
    }

    QStringList entries;

private:
    QObject owner_;
};

class EraseWindowFixture : public openwindow::OpenWindowFixture {
protected:
    void SetUp() override
    {
        // The one-time hint after a first erase would cover the window.
        UserDefaults::standard().setBool(QStringLiteral("ShowHelpAboutErasingModesOneTime"), true);
    }

    // Launches the window and opens the picture as a PNG file; the canvas gets the fake engine
    // unless realEngine, and records its alerts.
    void openPhoto(const Picture& picture, bool realEngine = false)
    {
        launch();
        openFile(photofiles::write(scratchFile("photo.png"), UniformType::png, picture));
        if (!realEngine)
            canvas()->setEraseEngine(engine);
    }
    void openFile(const QString& path)
    {
        openAndWait(path);
        ASSERT_NE(canvas(), nullptr);
        canvas()->setAlertRunner(
            [this](const QString& message, const QString&, const QString&) { alerts << message; });
    }

    DrawingToolbarController& palette() { return *window().drawingToolbarController(); }
    TLButton* paletteButton(const char* name)
    {
        return palette().view()->findChild<TLButton*>(name);
    }
    UndoManager& undo() { return *document->undoManager(); }
    int undoSteps()
    {
        QCoreApplication::processEvents(); // closes the automatic undo group of this turn
        return undo().undoCount();
    }

    // Marks a rectangle of the photo (the photos here are small enough to be their own
    // working copy).
    void mark(QRect rect)
    {
        const Picture photo = canvas()->lastModifyedImage();
        canvas()->applyMask(canvastest::maskWithRect(photo.width(), photo.height(), rect));
    }

    // The palette's Erase with the method and precision it shows.
    void erase() { palette().eraseButtonClick(); }
    // Waits until no erase runs.
    bool eraseEnded()
    {
        return waitFor([&] { return !window().progressIsActive(); });
    }
    void cancel()
    {
        ProgressViewController* pane = window().progressViewController();
        ASSERT_NE(pane, nullptr);
        pane->cancelButtonClick(pane->cancelButton());
    }

    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    QStringList alerts;
    MethodButtonLog log;
};

} // namespace erasewindow
