// The main window's menu actions. Only actions the window can carry out are registered; the menu
// disables every other item. When each is enabled is in ...Validation.cpp.
#include "app/VanteloViewController.h"

#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/OpenRecentMenu.h"
#include "app/QKDocumentController.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/ImageOpeningService.h"
#include "app/services/WelcomeScreenService.h"
#include "canvas/CIZuradEriraView.h"
#include "export/HelpVideoNames.h"
#include "export/TLPluginsInstallPane.h"
#include "kit/TLButton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Keys of actions_; a menu item finds its action by these strings, so a name must match the one
// the menu uses exactly or the item stays disabled.
const QString kOpenImage = QStringLiteral("openImage");
const QString kBackground = QStringLiteral("onBackgroundMenuItemClick");
const QString kUndo = QStringLiteral("buttonUndoClick");
const QString kRedo = QStringLiteral("buttonRedoClick");
const QString kRevert = QStringLiteral("revertToOriginalButtonClick");
const QString kCopy = QStringLiteral("copy");
const QString kPaste = QStringLiteral("paste");
const QString kClose = QStringLiteral("performClose");
const QString kSave = QStringLiteral("saveImage");
const QString kQuit = QStringLiteral("closeApplication");
const QString kWelcome = QStringLiteral("showWelcomeScreen");
const QString kInstallPlugins = QStringLiteral("installPluginsMenuItemClick");
const QString kImport = QStringLiteral("importItemClick");
const QString kMediaBrowser = QStringLiteral("importFromIMediaMenuItemClick");

// The URL comes from the recent-documents item itself; an item without one, or no shared document
// controller, opens nothing.
void openRecentDocument(const QAction* item)
{
    QKDocumentController* documents = QKDocumentController::sharedDocumentController();
    const QUrl url = OpenRecentMenu::documentURL(item);
    if (documents && !url.isEmpty())
        documents->openDocumentWithContentsOfURL(url);
}

// Looked up on every call rather than kept, so it tracks whether a shared document controller
// exists at that moment.
WelcomeScreenService* welcomeScreen()
{
    const QKDocumentController* documents = QKDocumentController::sharedDocumentController();
    return documents ? documents->welcomeScreen() : nullptr;
}

} // namespace

// Without a shared document controller the image-opening service shows its own open panel; with
// neither, nothing happens.
void VanteloViewController::openImage()
{
    // The document controller shows the open panel (or, with no document, makes one).
    if (QKDocumentController* documents = QKDocumentController::sharedDocumentController())
        documents->openDocument();
    else if (imageOpening_)
        imageOpening_->openImage();
}

// Each entry pairs an optional availability check with the work; registering a key again replaces
// the earlier entry. Open, open recent and paste share canOpen, so all three go disabled together
// when there is no image-opening service.
void VanteloViewController::registerMenuActions()
{
    const auto canOpen = [this] { return imageOpening_ != nullptr; };
    actions_[kOpenImage] = {canOpen, [this](QAction*) { openImage(); }};
    actions_[OpenRecentMenu::kOpenAction] = {canOpen,
                                             [](QAction* sender) { openRecentDocument(sender); }};
    actions_[kPaste] = {canOpen, [this](QAction*) { paste(); }};
    actions_[kCopy] = {{}, [this](QAction*) { copy(); }};
    actions_[kBackground] = {{}, [this](QAction* sender) { onBackgroundMenuItemClick(sender); }};
    actions_[kUndo] = {{}, [this](QAction*) { buttonUndoClick(); }};
    actions_[kRedo] = {{}, [this](QAction*) { buttonRedoClick(); }};
    actions_[kRevert] = {{}, [this](QAction*) { revertToOriginalButtonClick(); }};
    actions_[kWelcome] = {[] { return welcomeScreen() != nullptr; },
                          [](QAction*) { welcomeScreen()->showWelcomeScreen(); }};
    // Closing is left to the document, which decides whether this window controller may close.
    actions_[kClose] = {{}, [this](QAction*) { document_.shouldCloseWindowController(*this); }};
    actions_[kQuit] = {{}, [this](QAction*) { closeApplication(); }};
    actions_[kInstallPlugins] = {
        {}, [this](QAction*) { TLPluginsInstallPane::installPluginsForWindow(window()); }};
    // Plug-in mode saves through the OK button (the host's file is written back), not the menu.
    actions_[kSave] = {
        [this] { return documentSaving_ && isPhotoOpen() && !documentSaving_->isSaving(); },
        [this](QAction*) { saveImage(); }};
    actions_[QStringLiteral("printDocument")] = {{},
                                                 [this](QAction*) { document_.printDocument(); }};
    // Same wrapper as in setUpAuxiliaryWindows: member commands without an availability check.
    const auto command = [this](void (VanteloViewController::*perform)()) {
        return MenuAction{{}, [this, perform](QAction*) { (this->*perform)(); }};
    };
    actions_[QStringLiteral("zoomInClick")] = command(&VanteloViewController::zoomInClick);
    actions_[QStringLiteral("zoomOutClick")] = command(&VanteloViewController::zoomOutClick);
    actions_[QStringLiteral("zoomToActualSizeClick")] =
        command(&VanteloViewController::zoomToActualSizeClick);
    actions_[QStringLiteral("zoomToFitClick")] = command(&VanteloViewController::zoomToFitClick);
    actions_[QStringLiteral("buttonCompareClick")] =
        command(&VanteloViewController::buttonCompareClick);
    actions_[QStringLiteral("toggleFullScreen")] =
        command(&VanteloViewController::toggleFullScreen);
    // Kept under its own key beside toggleFullScreen; enterFullScreenMode leaves full screen when
    // the window is already in it.
    actions_[QStringLiteral("enterFullScreenMode")] =
        command(&VanteloViewController::enterFullScreenMode);
    actions_[QStringLiteral("invertMask")] = command(&VanteloViewController::invertMask);
    actions_[QStringLiteral("clearMask")] = command(&VanteloViewController::clearMask);
    // Needs the sending item, whose check mark it sets.
    actions_[QStringLiteral("showMask")] = {{}, [this](QAction* sender) { showMask(sender); }};
    // Runs last, so a help entry sharing a key with one above would replace it.
    registerHelpMenuActions();
}

// True only for a registered action whose check is empty or passes; for example, saveImage reports
// false while documentSaving_ is saving.
bool VanteloViewController::respondsToAction(const QString& action) const
{
    const auto found = actions_.find(action);
    return found != actions_.end() && (!found->second.available || found->second.available());
}

// Unknown names are ignored; the availability check is not run again here.
void VanteloViewController::performAction(const QString& action, QAction* sender)
{
    const auto found = actions_.find(action);
    if (found != actions_.end())
        found->second.perform(sender);
}

// ---- Mask items

void VanteloViewController::invertMask()
{
    if (drawingToolbar_)
        drawingToolbar_->invertMaskButtonClick();
}

void VanteloViewController::clearMask()
{
    if (drawingToolbar_)
        drawingToolbar_->clearMaskButtonClick();
}

// Does nothing without the item, a canvas or the palette.
void VanteloViewController::showMask(QAction* item)
{
    CIZuradEriraView* canvas = painterView();
    if (!item || !canvas || !drawingToolbar_)
        return;
    // Made checkable on each call, since the item may arrive unchecked from the menu.
    item->setCheckable(true);
    // The check mark is set to the opposite of what the canvas shows now: a shown mask leaves the
    // item unchecked and the button in state 0.
    item->setChecked(!canvas->isShowMask());
    // The button's state is set before the button is handed to showMaskButtonClick, so the click
    // handler receives the button already in that state.
    if (TLButton* button = drawingToolbar_->showMaskButton())
        button->setState(item->isChecked() ? 1 : 0);
    drawingToolbar_->showMaskButtonClick(drawingToolbar_->showMaskButton());
}
