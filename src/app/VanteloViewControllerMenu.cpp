// The main window's menu actions and their validation. Only actions the window can carry out are
// registered; the menu disables every other item.
#include "app/VanteloViewController.h"

#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/OpenRecentMenu.h"
#include "app/QKDocumentController.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/ImageOpeningService.h"
#include "export/HelpVideoNames.h"
#include "app/services/WelcomeScreenService.h"
#include "export/TLPluginsInstallPane.h"
#include "kit/TLButton.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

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

// The application's own windows and links, open whatever the window shows.
bool isApplicationWindowAction(const QString& action)
{
    return action == QLatin1String("aboutMenuItemClick") || action == QLatin1String("supportMenuItemClick") ||
           action == QLatin1String("acknowledgementsMenuItemClick");
}

// What the start panel still lets the menu do while it covers the window.
bool isStartPanelAction(const QString& action)
{
    return action == kOpenImage || action == OpenRecentMenu::kOpenAction || action == kPaste || action == kImport;
}

// Actions that bring a photo in or take it out, which must not touch a host application's photo,
// and the window's own background.
bool isOutsidePluginModeOnly(const QString& action)
{
    return action == kOpenImage || action == OpenRecentMenu::kOpenAction || action == kBackground ||
           action == kCopy || action == kPaste || action == kImport || action == kMediaBrowser;
}

bool isAlwaysEnabled(const QString& action)
{
    return action == kClose || action == kQuit || action == kWelcome || action == kInstallPlugins ||
           helpVideoForCommand(action) || isApplicationWindowAction(action);
}

bool canReadClipboard(const VanteloViewController& window)
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    return clipboard && window.canReadDataFromPasteboard(*clipboard);
}

void openRecentDocument(const QAction* item)
{
    QKDocumentController* documents = QKDocumentController::sharedDocumentController();
    const QUrl url = OpenRecentMenu::documentURL(item);
    if (documents && !url.isEmpty())
        documents->openDocumentWithContentsOfURL(url);
}

WelcomeScreenService* welcomeScreen()
{
    const QKDocumentController* documents = QKDocumentController::sharedDocumentController();
    return documents ? documents->welcomeScreen() : nullptr;
}

} // namespace

void VanteloViewController::openImage()
{
    // The document controller shows the open panel (or, with no document, makes one).
    if (QKDocumentController* documents = QKDocumentController::sharedDocumentController())
        documents->openDocument();
    else if (imageOpening_)
        imageOpening_->openImage();
}

void VanteloViewController::registerMenuActions()
{
    const auto canOpen = [this] { return imageOpening_ != nullptr; };
    actions_[kOpenImage] = {canOpen, [this](QAction*) { openImage(); }};
    actions_[OpenRecentMenu::kOpenAction] = {canOpen, [](QAction* sender) { openRecentDocument(sender); }};
    actions_[kPaste] = {canOpen, [this](QAction*) { paste(); }};
    actions_[kCopy] = {{}, [this](QAction*) { copy(); }};
    actions_[kBackground] = {{}, [this](QAction* sender) { onBackgroundMenuItemClick(sender); }};
    actions_[kUndo] = {{}, [this](QAction*) { buttonUndoClick(); }};
    actions_[kRedo] = {{}, [this](QAction*) { buttonRedoClick(); }};
    actions_[kRevert] = {{}, [this](QAction*) { revertToOriginalButtonClick(); }};
    actions_[kWelcome] = {[] { return welcomeScreen() != nullptr; }, [](QAction*) { welcomeScreen()->showWelcomeScreen(); }};
    actions_[kClose] = {{}, [this](QAction*) { document_.shouldCloseWindowController(*this); }};
    actions_[kQuit] = {{}, [this](QAction*) { closeApplication(); }};
    actions_[kInstallPlugins] = {
        {}, [this](QAction*) { TLPluginsInstallPane::installPluginsForWindow(window()); }};
    // In plug-in mode Save is the OK button: the host's file is written back.
    actions_[kSave] = {[this] { return documentSaving_ && isPhotoOpen() && !documentSaving_->isSaving(); },
                       [this](QAction*) { saveImage(); }};
    const auto zoom = [this](const QPointer<TLButton>& button, void (VanteloViewController::*command)()) {
        return MenuAction{[&button] { return button && button->isEnabled(); },
                          [this, command](QAction*) { (this->*command)(); }};
    };
    actions_[QStringLiteral("zoomInClick")] = zoom(zoomInButton_, &VanteloViewController::zoomInClick);
    actions_[QStringLiteral("zoomOutClick")] = zoom(zoomOutButton_, &VanteloViewController::zoomOutClick);
    actions_[QStringLiteral("zoomToActualSizeClick")] =
        zoom(actualSizeButton_, &VanteloViewController::zoomToActualSizeClick);
    actions_[QStringLiteral("zoomToFitClick")] = zoom(fitToScreenButton_, &VanteloViewController::zoomToFitClick);
    registerHelpMenuActions();
}

bool VanteloViewController::respondsToAction(const QString& action) const
{
    const auto found = actions_.find(action);
    return found != actions_.end() && (!found->second.available || found->second.available());
}

bool VanteloViewController::validateUserInterfaceItem(QAction* item)
{
    NotificationCenter::defaultCenter().post(kValidationMenuItemNotification, this);
    const QString action = MainMenu::actionName(item);
    if (isAlwaysEnabled(action))
        return true;
    if (isDisabledInteraction_ && !(isSplashViewShown() && isStartPanelAction(action)))
        return false;
    if (pluginMode_ && isOutsidePluginModeOnly(action))
        return false;
    if (action == kPaste)
        return canReadClipboard(*this);
    if (action == kCopy)
        return isPhotoOpen();
    if (action == kUndo)
        return undoButton_ && undoButton_->isEnabled();
    if (action == kRedo)
        return redoButton_ && redoButton_->isEnabled();
    if (action == kBackground)
        item->setChecked(getStateForBackgroundWithIndex(MainMenu::tag(item)) == 1);
    return true;
}

void VanteloViewController::performAction(const QString& action, QAction* sender)
{
    const auto found = actions_.find(action);
    if (found != actions_.end())
        found->second.perform(sender);
}
