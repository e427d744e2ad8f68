// The window's undo history with its real opening and canvas: the buttons read the history only
// once a replay has ended (one pending look, even under a modal loop the replay runs), commands
// are ignored while the window's interaction is off, and Revert goes back to the opened photo only
// when the user confirms.
#include "OpenWindowFixture.h"

#include "kit/TLButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QAbstractButton>

using namespace openwindow;

namespace {

class UndoAndRevert : public OpenWindowFixture {
protected:
    // The opened photo with one undoable change: another picture set in its place.
    void openAndChange()
    {
        launch();
        window().tlWindow()->show();
        openAndWait(dataFile("coffee.png"));
        QCoreApplication::processEvents();
        window()._setImage(photofiles::redOverBlue(40, 30), false);
        QCoreApplication::processEvents();
        document->updateChangeCount(MyDocument::ChangeType::Done);
        ASSERT_TRUE(window().undoManager()->canUndo());
    }

    QMessageBox* revertAlert()
    {
        return window().tlWindow()->findChild<QMessageBox*>("revertAlert");
    }

    void answerRevert(QMessageBox::ButtonRole role)
    {
        ASSERT_TRUE(waitFor([&] { return revertAlert() && revertAlert()->isVisible(); }));
        for (QAbstractButton* button : revertAlert()->buttons()) {
            if (revertAlert()->buttonRole(button) == role) {
                button->click();
                ASSERT_TRUE(waitFor(
                    [&] { return !revertAlert() && !isSheetUp() && !opening().isOpening(); }));
                return;
            }
        }
        FAIL() << "no button for the answer";
    }
};

TEST_F(UndoAndRevert, TheButtonsReadTheHistoryOnceTheReplayHasEnded)
{
    openAndChange();
    UndoManager& history = *window().undoManager();
    // The last step, when undone, tells the window that the history changed and runs a loop of
    // its own (as a step that asks something would) until the window's look is no longer pending.
    bool lookEndedUnderTheReplay = false;
    bool buttonsTouchedUnderTheReplay = false;
    history.registerUndo(&window(), [&] {
        history.registerUndo(&window(), [] {}); // its redo
        NotificationCenter::defaultCenter().post("UndoManagerStackChanged");
        const bool undoBefore = window().undoButton()->isEnabled();
        lookEndedUnderTheReplay = waitFor([&] { return !window().isUndoValidationPending(); });
        buttonsTouchedUnderTheReplay = window().undoButton()->isEnabled() != undoBefore;
    });
    QCoreApplication::processEvents(); // the group of the step closes
    NotificationCenter::defaultCenter().post("UndoManagerStackChanged");
    ASSERT_TRUE(window().undoButton()->isEnabled());
    ASSERT_FALSE(window().redoButton()->isEnabled());

    window().undoButton()->click();
    EXPECT_TRUE(lookEndedUnderTheReplay) << "one look is pending at most, not one on every turn";
    EXPECT_FALSE(buttonsTouchedUnderTheReplay);
    EXPECT_FALSE(window().isUndoValidationPending());
    EXPECT_TRUE(window().redoButton()->isEnabled()) << "the end of the replay looks again";
    EXPECT_EQ(window().undoButton()->isEnabled(), history.canUndo());
}

TEST_F(UndoAndRevert, CommandsAreIgnoredWhileTheWindowIsBusy)
{
    openAndChange();
    const Picture changed = window().image();
    window().setDisabledInteractions(true);
    window().buttonUndoClick();
    EXPECT_EQ(window().image(), changed);
    window().setDisabledInteractions(false);

    NotificationCenter::defaultCenter().post("disableUNDO");
    EXPECT_FALSE(window().undoButton()->isEnabled())
        << "a snapshot being written beats the history";
    EXPECT_FALSE(window().redoButton()->isEnabled());
    window().buttonUndoClick();
    EXPECT_EQ(window().image(), changed);
    NotificationCenter::defaultCenter().post("enableUNDO");
    EXPECT_TRUE(window().undoButton()->isEnabled());
    window().buttonUndoClick();
    EXPECT_NE(window().image(), changed);
}

TEST_F(UndoAndRevert, RevertGoesBackToTheOpenedPhotoOnlyWhenConfirmed)
{
    openAndChange();
    const Picture changed = window().image();
    const QUrl url = window().currentImageURL();
    const QVariantMap properties = window().imageProperties();
    const QString type = window().imageUTType();

    window().revertToOriginalButtonClick();
    answerRevert(QMessageBox::RejectRole);
    EXPECT_EQ(window().image(), changed);
    EXPECT_TRUE(window().undoManager()->canUndo());
    EXPECT_TRUE(document->isDocumentEdited());

    window().revertToOriginalButtonClick();
    answerRevert(QMessageBox::AcceptRole);
    EXPECT_EQ(window().image(), window().originalImage());
    EXPECT_EQ(window().image().size(), QImage(dataFile("coffee.png")).size());
    EXPECT_FALSE(window().undoManager()->canUndo());
    EXPECT_FALSE(window().undoButton()->isEnabled());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(window().currentImageURL(), url);
    EXPECT_EQ(window().imageProperties(), properties);
    EXPECT_EQ(window().imageUTType(), type);
    EXPECT_EQ(canvas()->lastModifyedImage(), window().image());
}

TEST_F(UndoAndRevert, RevertWithNoPhotoDoesNothing)
{
    launch();
    window().revertToOriginalButtonClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(revertAlert(), nullptr);
    window().revertImageToOriginal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(isSheetUp());
    EXPECT_FALSE(window().isPhotoOpen());
}

} // namespace
