// The main window controller's state: services, undo, tools, the current image, and what the
// canvas, the crop view and the drop views ask of their owner.
#include "app/VanteloViewController.h"

#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/compare/CompareDisplayCopies.h"
#include "app/imageview/TLImageView.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/ImageOpeningService.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/SnapshotStore.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKDialog.h"
#include "kit/QKDropView.h"
#include "kit/ServiceUtils.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLDisablingView.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLWindow.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>

#include <utility>

namespace {

// The file types the window opens, by extension (lower case; two stand twice, as listed).
const QString kReadableFileTypes =
    QStringLiteral("tiff/tif/jpg/jpeg/png/bmp/nef/crw/cr2/nrw/orf/raw/rw2/ptx/ptx/3fr/erf/raf/raw/rwl/dng/mrw/"
                   "mos/arw/srf/sr2/pef/jp2/exr");
const QString kTiffType = QStringLiteral("image/tiff");
const QString kUriListType = QStringLiteral("text/uri-list");

} // namespace

VanteloViewController::VanteloViewController(const AppContext& context, MyDocument& document)
    : context_(context),
      document_(document),
      defaults_(*context.defaults),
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
    // The pane first: its view leaves the dialog before the dialog goes.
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

// ---- Undo

void VanteloViewController::setUndoManager(UndoManager* undoManager)
{
    undoManager_ = undoManager;
}

void VanteloViewController::enableUNDO()
{
    isUndoDisabled_ = false;
    validateUndoRedoButtonsState();
}

void VanteloViewController::disableUNDO()
{
    isUndoDisabled_ = true;
    validateUndoRedoButtonsState();
}

void VanteloViewController::validateUndoRedoButtonsState()
{
    if (!undoButton_ || !redoButton_)
        return;
    if (undoManager_ && (undoManager_->isUndoing() || undoManager_->isRedoing())) {
        validateUndoCall_.start(std::chrono::milliseconds(0), [this] { validateUndoRedoButtonsState(); });
        return;
    }
    const bool usable = undoManager_ && !isUndoDisabled_;
    undoButton_->setEnabled(usable && undoManager_->canUndo());
    redoButton_->setEnabled(usable && undoManager_->canRedo());
}

void VanteloViewController::undoClick()
{
    if (undoManager_ && undoButton_ && undoButton_->isEnabled())
        undoManager_->undo();
    validateUndoRedoButtonsState();
}

void VanteloViewController::redoClick()
{
    if (undoManager_ && redoButton_ && redoButton_->isEnabled())
        undoManager_->redo();
    validateUndoRedoButtonsState();
}

// ---- Interactions and overlays

void VanteloViewController::setDisabledInteractions(bool disabled)
{
    isDisabledInteraction_ = disabled;
    // Quick help and compare hold the top bar off themselves while they show.
    if (topBarView_ && !helpView_ && !compareView_)
        topBarView_->setEnableInteractions(!disabled);
}

void VanteloViewController::spinnerAnimation()
{
    for (IndeterminateProgressControl* spinner : {effectCenterProgress_.data(), resizeSpinner_.data()}) {
        if (spinner)
            spinner->advance();
    }
}

// ---- Pasteboard and drops

QStringList VanteloViewController::readableFileTypes()
{
    return kReadableFileTypes.split(QLatin1Char('/'));
}

QStringList VanteloViewController::readablePasteboardTypes()
{
    return {kTiffType, kUriListType};
}

bool VanteloViewController::canReadDataFromPasteboard(const QMimeData& pasteboard) const
{
    if (pluginMode_ || !imageOpening_)
        return false;
    if (pasteboard.hasFormat(kTiffType) || pasteboard.hasImage())
        return true;
    if (!pasteboard.hasUrls() || pasteboard.urls().isEmpty())
        return false;
    const QUrl first = pasteboard.urls().first();
    return first.isLocalFile() && readableFileTypes().contains(QFileInfo(first.toLocalFile()).suffix().toLower());
}

void VanteloViewController::readDataFromPasteboard(const QMimeData& pasteboard)
{
    if (canReadDataFromPasteboard(pasteboard))
        imageOpening_->readDataFromPasteboard(pasteboard);
}

bool VanteloViewController::canReadDataFromPasteboard(const QMimeData* data)
{
    return data && canReadDataFromPasteboard(*data);
}

void VanteloViewController::readDataFromPasteboard(const QMimeData* data)
{
    if (data)
        readDataFromPasteboard(*data);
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
