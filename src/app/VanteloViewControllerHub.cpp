// The main window as the hub of the auxiliary windows and the media browser: their menu commands,
// the support link, and opening the photos they hand over. Every photo they hand over opens after
// the offer to save an edited photo, as any other photo does.
#include "app/VanteloViewController.h"

#include "app/AuxiliaryWindowHub.h"
#include "app/BackgroundListPopover.h"
#include "app/LaunchDefaults.h"
#include "app/MediaBrowserOwner.h"
#include "app/services/ImageOpeningService.h"
#include "export/AboutWindowController.h"
#include "export/AcknowledgementsWindowController.h"
#include "export/PreferencesWindowController.h"
#include "export/QKImportWindowController.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/Workspace.h"

namespace {

// The support page's address is not in the code: it is read from the localised strings under this
// key when the menu item is chosen.
const QString kSupportLinkKey = QStringLiteral("kStringSupportLink");

// Factory for controllers that need no arguments, passed to AuxiliaryWindowHub::controller;
// preferences uses its own lambda because its controller needs defaults_.
template <class Controller> std::unique_ptr<Controller> makeController()
{
    return std::make_unique<Controller>();
}

} // namespace

// Must run before any of the menu commands below, since they dereference auxiliaryWindows_ and
// mediaBrowser_ without a check. The background list reads and writes
// LaunchDefaults::kBackgroundKey and reports a chosen row through chooseBackground.
void VanteloViewController::setUpAuxiliaryWindows()
{
    backgroundPopover_ = std::make_unique<BackgroundListPopover>(
        defaults_, LaunchDefaults::kBackgroundKey, [this](int index) { chooseBackground(index); });
    // One callback shared by the hub and the media browser, so a photo from either takes the same
    // route through openHandedOverImage.
    const auto open = [this](const QUrl& url) { openHandedOverImage(url); };
    auxiliaryWindows_ = std::make_unique<AuxiliaryWindowHub>(open);
    mediaBrowser_ = std::make_unique<MediaBrowserOwner>(open);
    // Wraps a member function as a MenuAction with an empty availability check, which
    // respondsToAction treats as always enabled.
    const auto command = [this](void (VanteloViewController::*perform)()) {
        return MenuAction{{}, [this, perform](QAction*) { (this->*perform)(); }};
    };
    actions_[QStringLiteral("preferencesMenuItemClick")] =
        command(&VanteloViewController::preferencesMenuItemClick);
    actions_[QStringLiteral("aboutMenuItemClick")] =
        command(&VanteloViewController::aboutMenuItemClick);
    actions_[QStringLiteral("acknowledgementsMenuItemClick")] =
        command(&VanteloViewController::acknowledgementsMenuItemClick);
    actions_[QStringLiteral("importItemClick")] = command(&VanteloViewController::importItemClick);
    actions_[QStringLiteral("importFromIMediaMenuItemClick")] =
        command(&VanteloViewController::importFromIMediaMenuItemClick);
    actions_[QStringLiteral("supportMenuItemClick")] =
        command(&VanteloViewController::supportMenuItemClick);
}

// With no image-opening service the handed-over URL is dropped without notice.
void VanteloViewController::openHandedOverImage(const QUrl& url)
{
    if (imageOpening_)
        imageOpening_->openWithSavingCurrentImageURL(url);
}

void VanteloViewController::preferencesMenuItemClick()
{
    auxiliaryWindows_
        ->controller<PreferencesWindowController>(
            [this] { return std::make_unique<PreferencesWindowController>(defaults_); })
        .showWindow();
}

// About and import run modally through the hub; preferences and acknowledgements are only shown
// and leave the main window usable.
void VanteloViewController::aboutMenuItemClick()
{
    auxiliaryWindows_->runModal(auxiliaryWindows_->controller<AboutWindowController>(
        makeController<AboutWindowController>));
}

void VanteloViewController::acknowledgementsMenuItemClick()
{
    auxiliaryWindows_
        ->controller<AcknowledgementsWindowController>(
            makeController<AcknowledgementsWindowController>)
        .showWindow();
}

void VanteloViewController::importItemClick()
{
    auxiliaryWindows_->runModal(auxiliaryWindows_->controller<QKImportWindowController>(
        makeController<QKImportWindowController>));
}

// Guarded, unlike the commands, so it can be called before setUpAuxiliaryWindows has made the hub.
void VanteloViewController::closeModalWindows()
{
    if (auxiliaryWindows_)
        auxiliaryWindows_->closeModalWindows();
}

void VanteloViewController::importFromIMediaMenuItemClick()
{
    mediaBrowser_->importFromIMediaMenuItemClick();
}

void VanteloViewController::supportMenuItemClick()
{
    Workspace::openURL(QUrl(tr_key(kSupportLinkKey)));
}
