// When each item of the main menu is enabled. Shortcuts are checked the same way before they
// act (they bypass the menus), so a key does nothing an item could not do. The rules, first
// match wins:
//   1. every validation tells an open lasso that a menu opens ("VanteloValidationMenuItem");
//   2. a few items are always enabled (quit, help videos and tutorials, about, support, ...);
//   3. while a dialog, a progress pane or the start panel covers the window, only full screen,
//      and over the start panel opening, importing and pasting, are enabled;
//   4. items of a photo of the program's own (open, save, copy, paste, exports, ...) are enabled
//      outside plug-in mode only, where saving goes through the OK button;
//   5. zoom, undo and compare follow their top-bar buttons, the mask items need retouch mode;
//   6. anything else is disabled.
// An item also needs code that performs it (registerMenuActions): one that has none yet stays
// disabled whatever its rule says.
#include "app/VanteloViewController.h"

#include "app/MainMenu.h"
#include "app/OpenRecentMenu.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "export/ExportController.h"
#include "kit/TLButton.h"
#include "kit/TLWindow.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace {

const QString kClose = QStringLiteral("performClose");
const QString kToggleFullScreen = QStringLiteral("toggleFullScreen");
const QString kPaste = QStringLiteral("paste");
const QString kShowMask = QStringLiteral("showMask");

// What the start panel leaves to the menu while it covers the window.
bool isStartPanelAction(const QString& action)
{
    return action == QLatin1String("openImage") || action == OpenRecentMenu::kOpenAction ||
           action == QLatin1String("importItemClick") || action == kPaste;
}

bool isButtonEnabled(const TLButton* button)
{
    return button && button->isEnabled();
}

} // namespace

const std::map<QString, VanteloViewController::MenuRule>& VanteloViewController::menuRules()
{
    using C = const VanteloViewController&;
    const auto always = [](C, QAction*) { return true; };
    const auto rule = [](MenuStep step, std::function<bool(C, QAction*)> enabled) {
        return MenuRule{step, std::move(enabled)};
    };
    const auto installed = [rule](const QString& identifier) {
        return rule(MenuStep::OutsidePluginMode, [identifier](C, QAction*) {
            return ExportController::isApplicationInstalled(identifier);
        });
    };
    const auto button = [rule](QPointer<TLButton> VanteloViewController::*member) {
        return rule(MenuStep::BothModes,
                    [member](C c, QAction*) { return isButtonEnabled(c.*member); });
    };
    const auto inRetouchMode = [](C c, QAction*) {
        const CIZuradEriraView* canvas = c.painterView();
        return canvas && canvas->mode() == CIZuradEriraView::Retouch;
    };
    static const std::map<QString, MenuRule> rules = {
        {"closeApplication", rule(MenuStep::Always, always)},
        {"eraseHelpVideosClick", rule(MenuStep::Always, always)},
        {"cloneHelpVideoClick", rule(MenuStep::Always, always)},
        {"retouchHelpVideoClick", rule(MenuStep::Always, always)},
        {"adjustHelpVideoClick", rule(MenuStep::Always, always)},
        {"cropHelpVideoClick", rule(MenuStep::Always, always)},
        {"removeSingleObjectClick", rule(MenuStep::Always, always)},
        {"removeMultipleObjectClick", rule(MenuStep::Always, always)},
        {"removeSkinClick", rule(MenuStep::Always, always)},
        {"removeObjectsUsing2AlgorithmsClick", rule(MenuStep::Always, always)},
        {"removeWatermarksClick", rule(MenuStep::Always, always)},
        {"removeWiresClick", rule(MenuStep::Always, always)},
        {"installPluginsMenuItemClick", rule(MenuStep::Always, always)},
        {"aboutMenuItemClick", rule(MenuStep::Always, always)},
        {"supportMenuItemClick", rule(MenuStep::Always, always)},
        {"acknowledgementsMenuItemClick", rule(MenuStep::Always, always)},
        {"showWelcomeScreen", rule(MenuStep::Always, always)},

        {"paste", rule(MenuStep::OutsidePluginMode, [](C c, QAction*) { return c.canPaste(); })},
        {"onBackgroundMenuItemClick",
         rule(MenuStep::OutsidePluginMode,
              [](C c, QAction* item) {
                  item->setCheckable(true);
                  item->setChecked(c.getStateForBackgroundWithIndex(MainMenu::tag(item)) == 1);
                  return true;
              })},
        {"openImage", rule(MenuStep::OutsidePluginMode, always)},
        {OpenRecentMenu::kOpenAction, rule(MenuStep::OutsidePluginMode, always)},
        {"importItemClick", rule(MenuStep::OutsidePluginMode, always)},
        {"copy", rule(MenuStep::OutsidePluginMode, [](C c, QAction*) { return c.isPhotoOpen(); })},
        {"buttonShareClick", rule(MenuStep::OutsidePluginMode,
                                  [](C c, QAction*) {
                                      return c.window_ &&
                                             isButtonEnabled(
                                                 c.window_->findChild<TLButton*>("shareButton"));
                                  })},
        {"saveImage", rule(MenuStep::OutsidePluginMode, always)},
        {"exportToIPhotoItemClick", installed(ExportController::kIPhotoIdentifier)},
        {"exportToApertureItemClick", installed(ExportController::kApertureIdentifier)},
        {"exportToPhotoshopItemClick", installed(ExportController::kPhotoshopIdentifier)},
        {"exportToPhotoshopElementsItemClick",
         installed(ExportController::kPhotoshopElementsIdentifier)},
        {"exportToLightroomClick",
         rule(MenuStep::OutsidePluginMode,
              [](C, QAction*) {
                  return !ExportController::installedLightroomIdentifier().isEmpty();
              })},
        {"importFromIMediaMenuItemClick", rule(MenuStep::OutsidePluginMode, always)},

        {"zoomInClick", button(&VanteloViewController::zoomInButton_)},
        {"zoomOutClick", button(&VanteloViewController::zoomOutButton_)},
        {"zoomToActualSizeClick", button(&VanteloViewController::actualSizeButton_)},
        {"zoomToFitClick", button(&VanteloViewController::fitToScreenButton_)},
        {"buttonUndoClick", button(&VanteloViewController::undoButton_)},
        {"buttonRedoClick", button(&VanteloViewController::redoButton_)},
        {"buttonCompareClick", rule(MenuStep::BothModes,
                                    [](C c, QAction*) {
                                        return isButtonEnabled(c.compareButton_) &&
                                               !c.compareButton_->isHidden();
                                    })},
        {"helpMenuItemClick", rule(MenuStep::BothModes, always)},
        {"enterFullScreenMode", rule(MenuStep::BothModes, always)},
        {"toggleFullScreen", rule(MenuStep::BothModes, always)},
        {"preferencesMenuItemClick", rule(MenuStep::BothModes, always)},
        // Its code is registered only while the photo opened from a file has its panel.
        {"showEXIFInfoForCurrentImage", rule(MenuStep::BothModes, always)},
        {"revertToOriginalButtonClick", rule(MenuStep::BothModes, always)},
        // Nothing to print without a photo (the window may be without one and not covered).
        {"printDocument", rule(MenuStep::BothModes, [](C c, QAction*) { return c.isPhotoOpen(); })},
        {"invertMask", rule(MenuStep::BothModes, inRetouchMode)},
        {"clearMask", rule(MenuStep::BothModes, inRetouchMode)},
        {"showMask", rule(MenuStep::BothModes,
                          [inRetouchMode](C c, QAction* item) {
                              if (!inRetouchMode(c, item))
                                  return false;
                              item->setCheckable(true);
                              item->setChecked(c.painterView()->isShowMask());
                              return true;
                          })},
    };
    return rules;
}

bool VanteloViewController::validateUserInterfaceItem(QAction* item)
{
    NotificationCenter::defaultCenter().post(kValidationMenuItemNotification, this);
    const QString action = MainMenu::actionName(item);
    // Closing the window is the window's own item, usable whenever the window is.
    if (action == kClose)
        return true;
    const auto& rules = menuRules();
    const auto found = rules.find(action);
    if (found != rules.end() && found->second.step == MenuStep::Always)
        return true;
    if (isDisabledInteraction_) {
        if (action == kToggleFullScreen)
            return true;
        if (!isSplashViewShown() || !isStartPanelAction(action))
            return false;
        return action != kPaste || canPaste();
    }
    if (found == rules.end())
        return false;
    if (found->second.step == MenuStep::OutsidePluginMode && pluginMode_)
        return false;
    return found->second.enabled(*this, item);
}

bool VanteloViewController::canPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && canReadDataFromPasteboard(*data);
}
