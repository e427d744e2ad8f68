// The current photo of the main window: installing a new one (the reset every new photo causes),
// the current and compare images as undo steps, the result image for printing, saving and
// sharing, the save question before a photo is replaced, and the alerts and the notice of
// opening. Reading files is ImageOpening's work; this side only ever receives finished pictures.
#include "app/VanteloViewController.h"

#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/opening/LargePhotoLimit.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasGraph.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKDialog.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLProgress.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UndoManager.h"
#include "platform/ui/YFlip.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

namespace {

// The down-scaling notice: its panel, spinner and text (y-up in the dialog's view).
constexpr geo::Size kNoticeSize{360.0, 210.0};
constexpr double kNoticeSpinnerSide = 24.0;
const geo::Rect kNoticeTextFrame{50.0, 75.0, 260.0, 90.0};
constexpr double kNoticeFontSize = 13.0;

// Runs the undo manager's registration off while work runs.
template <typename Work> void withoutUndoRegistration(UndoManager* undoManager, Work&& work)
{
    if (undoManager)
        undoManager->disableUndoRegistration();
    work();
    if (undoManager)
        undoManager->enableUndoRegistration();
}

} // namespace

// ---- Installing a new photo

void VanteloViewController::continueOpenImage(const Picture& image)
{
    // Nothing to install changes nothing: the photo, its canvas and palette stay.
    if (image.isNull())
        return;
    resetToolsForNewPhoto();
    clearUndoAdditionalFolder();
    // Sources of the old photo: they would only ever fit it.
    imagesForErasingArray_.clear();
    if (!(originalImage_ == image))
        originalImage_ = image;
    hideCurrentDialog();
    dropPainter();
    if (isPhotoOpen()) {
        setTool(kNoTool);
        setImage({});
        if (window_)
            window_->setDocumentEdited(false);
        document_.updateChangeCount(MyDocument::ChangeType::Cleared);
    }
    _setImage(image, false);
    if (undoManager_)
        undoManager_->removeAllActions();
    validateUndoRedoButtonsState();
    // The palette made for the new photo takes up the hand's state.
    if (drawingToolbar_)
        drawingToolbar_->validateMove();
}

void VanteloViewController::resetToolsForNewPhoto()
{
    // Erase mode again, without undo steps of its own: the history is about to go. The canvas
    // itself goes with the old photo; the new one starts in erase mode.
    withoutUndoRegistration(undoManager_, [this] {
        if (drawingToolbar_ && drawingToolbar_->applyRetouchButton())
            drawingToolbar_->applyRetouchButton()->setEnabled(false);
        if (advancedCompareButton_ && advancedCompareButton_->state() == 1)
            advancedCompareButton_->setState(0);
        selectModeWithTag(0);
    });
}

void VanteloViewController::dropPainter()
{
    // A continuation waits for a canvas that is about to go: it would never run for this photo.
    if (continueAfterApplyingBlock_) {
        continueAfterApplyingBlock_ = {};
        stopSmallProgress();
    }
    if (painterTools_)
        painterTools_->dropPainter();
}

void VanteloViewController::addRecentWithURL(const QUrl& url)
{
    currentImageURL_ = url;
    if (QKDocumentController* controller = QKDocumentController::sharedDocumentController())
        controller->noteNewRecentDocumentURL(url);
}

// ---- The current and compare images

void VanteloViewController::_setImage(const Picture& image, bool animated)
{
    if (image == image_)
        return;
    if (undoManager_) {
        undoManager_->registerUndo(
            this, [this, previous = image_, animated] { _setImage(previous, animated); });
    }
    setImage(image);
}

void VanteloViewController::setImage(const Picture& image)
{
    if (image == image_)
        return;
    image_ = image;
    if (responderView_ && tool_ == kCropTool)
        responderView_->setImage(image, true);
    CIZuradEriraView* canvas = painterView();
    if (!canvas || tool_ == kNoTool || tool_ == kCropViewTool || tool_ == kCropTool) {
        const bool replaying =
            undoManager_ && (undoManager_->isUndoing() || undoManager_->isRedoing());
        if (!replaying)
            setCompareImage(image);
        if (canvas) {
            applyNewImage(image);
            canvas->initializeAdvancedCompareCIImageWithImage(image);
        }
    }
    hideCurrentDialog();
    validateUndoRedoButtonsState();
    if (!image.isNull() && tool_ != kCropViewTool && tool_ != kCropTool)
        setTool(kPainterTool);
}

void VanteloViewController::setCompareImage(const Picture& image)
{
    if (image == imageForCompare_)
        return;
    if (undoManager_) {
        undoManager_->registerUndo(
            this, [this, previous = imageForCompare_] { setCompareImage(previous); });
    }
    // Pictures are immutable: sharing the pixels is the copy.
    imageForCompare_ = image;
}

// ---- The result image

Picture VanteloViewController::resultImage()
{
    return resultImageJob()();
}

std::function<Picture()> VanteloViewController::resultImageJob()
{
    const Picture current = image_;
    if (!window_ || !window_->isDocumentEdited())
        return [current] { return current; };
    if (tool_ == kCropViewTool || tool_ == kCropTool) {
        if (responderView_)
            withoutUndoRegistration(undoManager_,
                                    [this] { _setImage(responderView_->image(), false); });
        return [taken = image_] { return taken; };
    }
    CIZuradEriraView* canvas = painterView();
    if (!canvas)
        return [current] { return current; };
    // The graph is taken here, on the main thread; rendering it may run anywhere.
    const ci::Image graph = canvas->resultGraphFullSize();
    if (graph.isNull()) {
        const Picture baked = canvas->lastModifyedImage();
        return [baked, current] { return baked.isNull() ? current : baked; };
    }
    return [graph, depth = canvas->bitsPerComponent(), space = canvas->colorSpace(), current] {
        const Picture rendered = CanvasGraph::render(graph, depth, space);
        return rendered.isNull() ? current : rendered;
    };
}

void VanteloViewController::continueWithResultImage(std::function<void(const Picture&)> block)
{
    continueWithResultImageInBackground([block = std::move(block)](const Picture& result) {
        return std::function<void()>([block, result] { block(result); });
    });
}

void VanteloViewController::continueWithResultImageInBackground(ResultImageWork work)
{
    TLProgress::beginProgressForWindow(window_.get());
    std::function<Picture()> job = resultImageJob();
    QPointer<VanteloViewController> self = this;
    Dispatch::global(Dispatch::Priority::High)
        .async([self, job = std::move(job), work = std::move(work)] {
            std::function<void()> finish = work(job());
            Dispatch::main().async([self, finish = std::move(finish)] {
                if (!self)
                    return;
                TLProgress::endProgressForWindow(self->window_.get());
                if (finish)
                    finish();
            });
        });
}

// ---- The save question

bool VanteloViewController::getCurrentSaveDestination() const
{
    return currentImageURL_.isLocalFile() && QFileInfo::exists(currentImageURL_.toLocalFile());
}

bool VanteloViewController::needSaveDocument() const
{
    const bool edited = window_ && window_->isDocumentEdited();
    return isPhotoOpen() && (edited || !getCurrentSaveDestination());
}

void VanteloViewController::saveDocumentIfUserNeededWithContinueSelector(
    std::function<void()> continuation)
{
    if (!documentSaving_) {
        continuation();
        return;
    }
    documentSaving_->saveDocumentIfUserNeededWithContinueSelector(std::move(continuation));
}

// ---- Alerts and the down-scaling notice

QMessageBox* VanteloViewController::showAlertSheet(const QString& message,
                                                   const QString& informative,
                                                   const QString& button,
                                                   std::function<void()> ended)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton,
                                  window_.get());
    alert->setObjectName(QStringLiteral("openingAlert"));
    alert->setInformativeText(informative);
    alert->addButton(button, QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    if (ended)
        connect(alert, &QMessageBox::finished, this, [ended = std::move(ended)] { ended(); });
    alert->open();
    return alert;
}

void VanteloViewController::showErrorOpeningFile()
{
    showAlertSheet(tr_key("kStringCantOpenImageAlertText"), tr_key("kStringCantOpenImageAlertInfo"),
                   tr_key("Ok"), [this] { showSplashViewIfNoPhoto(); });
}

void VanteloViewController::showSplashViewIfNoPhoto()
{
    if (!isPhotoOpen())
        showSplashCall_.start(std::chrono::milliseconds(0), [this] { _showSplashView(); });
}

void VanteloViewController::showResizingNotice()
{
    hideCurrentDialog();
    currentDialog_ = std::make_unique<QKDialog>(1);
    currentDialog_->setDelegate(this);
    currentDialog_->setDialogSize(kNoticeSize);
    currentDialog_->showInView(contentView());
    QWidget* view = currentDialog_->view();

    resizeSpinner_ = new IndeterminateProgressControl(view);
    resizeSpinner_->setObjectName(QStringLiteral("resizeSpinner"));
    geo::setFrame(*resizeSpinner_, {view->width() / 2.0 - kNoticeSpinnerSide / 2,
                                    view->height() / 2.0 - kNoticeSpinnerSide / 2,
                                    kNoticeSpinnerSide, kNoticeSpinnerSide});
    resizeSpinner_->cell().setSpinning(true);
    resizeSpinner_->show();

    auto* text = new QLabel(
        tr_key("kStringWaitingResizeAutomaticallyImagePro").arg(LargePhotoLimit::kLimitMegapixels));
    text->setObjectName(QStringLiteral("resizeNoticeText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(SkinFont::font(kNoticeFontSize));
    text->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    currentDialog_->addSubview(text);
    geo::setFrame(*text, kNoticeTextFrame);
    text->show();
}

void VanteloViewController::hideCurrentDialog()
{
    // The erase progress dialog stays until its run ends; stopProgress takes it down.
    if (!progressDialog_ || currentDialog_.get() != progressDialog_)
        hideCurrentDialog(nullptr);
}
