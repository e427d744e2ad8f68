// The main window controller's state: services, interactions and what the canvas asks of its
// owner.
#include "app/VanteloViewController.h"

#include "app/AuxiliaryWindowHub.h"
#include "app/BackgroundListPopover.h"
#include "app/MainMenu.h"
#include "app/MediaBrowserOwner.h"
#include "app/MyDocument.h"
#include "app/SharePopoverMonitor.h"
#include "app/compare/CompareDisplayCopies.h"
#include "app/imageview/TLImageView.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/ImageOpeningService.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/SnapshotStore.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKDialog.h"
#include "kit/ServiceUtils.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLDisablingView.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLWindow.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "sharing/SharingDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>

#include <utility>

VanteloViewController::VanteloViewController(const AppContext& context, MyDocument& document)
    : context_(context), document_(document), defaults_(*context.defaults),
      buttonController_(std::make_unique<TLButtonController>())
{
}

VanteloViewController::~VanteloViewController()
{
    theTimer_.stop();
    if (splashViewContent_)
        splashViewContent_->setDelegate(nullptr);
    // The menu bar goes back to the main menu rather than down with the window.
    if (context_.mainMenu && context_.mainMenu->menuBar())
        context_.mainMenu->menuBar()->setParent(nullptr);
    // The panes first: their views leave the dialogs before the dialogs go.
    sharingController_.reset();
    sharePopoverMonitor_.reset();
    progressViewController_.reset();
    currentDialog_.reset();
    sharingPopoverController_.reset();
    window_.reset();
}

QWidget* VanteloViewController::window() const
{
    return window_.get();
}

TLPopoverWindow* VanteloViewController::sharingPopoverWindow() const
{
    return sharingPopoverController_ ? sharingPopoverController_->popoverWindow() : nullptr;
}

void VanteloViewController::clearUndoAdditionalFolder()
{
    // No folder (it could not be made) is not the working folder, which an empty QDir would be.
    const QString folder = SnapshotStore::defaultFolder();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

// ---- Services

void VanteloViewController::setImageOpening(std::unique_ptr<ImageOpeningService> service)
{
    imageOpening_ = std::move(service);
}

void VanteloViewController::setDocumentSaving(std::unique_ptr<DocumentSavingService> service)
{
    documentSaving_ = std::move(service);
}

void VanteloViewController::setPainterTools(std::unique_ptr<PainterToolsService> service)
{
    painterTools_ = std::move(service);
}

CIZuradEriraView* VanteloViewController::painterView() const
{
    return painterTools_ ? painterTools_->painterView() : nullptr;
}

CanvasPalette* VanteloViewController::drawingToolbar() const
{
    return painterTools_ ? painterTools_->drawingToolbar() : nullptr;
}

// ---- Interactions and overlays

void VanteloViewController::setDisabledInteractions(bool disabled)
{
    isDisabledInteraction_ = disabled;
    // Quick help and compare hold the top bar off themselves while they show.
    if (topBarView_ && !helpViewController() && !compareView_)
        topBarView_->setEnableInteractions(!disabled);
}

void VanteloViewController::spinnerAnimation()
{
    for (IndeterminateProgressControl* spinner :
         {effectCenterProgress_.data(), resizeSpinner_.data()}) {
        if (spinner)
            spinner->advance();
    }
}

// ---- The canvas's owner

void VanteloViewController::setContinueAfterApplyingBlock(std::function<void()> block)
{
    continueAfterApplyingBlock_ = std::move(block);
}

void VanteloViewController::didFinishGeneratingImageInBackround()
{
    if (!continueAfterApplyingBlock_)
        return;
    stopSmallProgress();
    // Cleared before it runs, so that a block that stores a new one keeps it.
    const std::function<void()> block = std::exchange(continueAfterApplyingBlock_, {});
    block();
}
