// The main window's menu actions and their validation. Only actions the window can carry out are
// registered; the menu disables every other item.
#include "app/VanteloViewController.h"

#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/ImageOpeningService.h"
#include "export/HelpVideoNames.h"
#include "export/TLPluginsInstallPane.h"
#include "kit/TLButton.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>

namespace {

const QString kOpenImage = QStringLiteral("openImage");
const QString kBackground = QStringLiteral("onBackgroundMenuItemClick");
const QString kUndo = QStringLiteral("buttonUndoClick");
const QString kRedo = QStringLiteral("buttonRedoClick");
const QString kClose = QStringLiteral("performClose");
const QString kSave = QStringLiteral("saveImage");
const QString kQuit = QStringLiteral("closeApplication");
const QString kInstallPlugins = QStringLiteral("installPluginsMenuItemClick");

// What the start panel still lets the menu do while it covers the window.
bool isStartPanelAction(const QString& action)
{
    return action == kOpenImage || action == QLatin1String("paste") || action == QLatin1String("importItemClick");
}

// Actions of a photo's own file, which a host application's photo does not have.
bool isOutsidePluginModeOnly(const QString& action)
{
    return action == kOpenImage || action == kBackground;
}

} // namespace

void VanteloViewController::registerMenuActions()
{
    actions_[kOpenImage] = {[this] { return imageOpening_ != nullptr; },
                            [this](QAction*) { imageOpening_->openImage(); }};
    actions_[kBackground] = {{}, [this](QAction* sender) { onBackgroundMenuItemClick(sender); }};
    actions_[kUndo] = {{}, [this](QAction*) { undoClick(); }};
    actions_[kRedo] = {{}, [this](QAction*) { redoClick(); }};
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
    if (action == kClose || action == kQuit || action == kInstallPlugins || helpVideoForCommand(action))
        return true;
    if (isDisabledInteraction_)
        return isSplashViewShown() && isStartPanelAction(action) && !pluginMode_;
    if (pluginMode_ && isOutsidePluginModeOnly(action))
        return false;
    if (action == kUndo)
        return undoButton_ && undoButton_->isEnabled();
    if (action == kRedo)
        return redoButton_ && redoButton_->isEnabled();
    if (action == kBackground)
        item->setChecked(MainMenu::tag(item) == currentBackgroundIndex());
    return true;
}

void VanteloViewController::performAction(const QString& action, QAction* sender)
{
    const auto found = actions_.find(action);
    if (found != actions_.end())
        found->second.perform(sender);
}
