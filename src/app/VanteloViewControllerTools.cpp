// The main window's tools: the tool switch (the painter's canvas or the crop view's tools, with
// the hand-over of the picture done by PainterToolsService), entering the painter as an undo
// step, the zoom commands and buttons, the hand button, the scroll wheel, and the overlays that
// every command closes first.
#include "app/VanteloViewController.h"

#include "app/imageview/TLImageView.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasZoom.h"
#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"
#include "platform/foundation/UndoManager.h"
#include "platform/ui/ZoomMetrics.h"

#include <QCoreApplication>
#include <QWheelEvent>

// ---- The tool switch

void VanteloViewController::setTool(int tool)
{
    // With a photo open only the crop view's tools and the painter exist.
    if (tool != kNoTool && tool != kCropViewTool && tool != kCropTool && isPhotoOpen())
        tool = kPainterTool;
    if (tool != tool_) {
        if (painterTools_)
            painterTools_->leaveTool(tool_);
        tool_ = tool;
        validateResizebleButtons();
        if (painterTools_ && !painterTools_->enterTool(tool)) {
            // It waits for the canvas (a continuation repeats the switch); no tool meanwhile.
            tool_ = kNoTool;
            validateResizebleButtons();
            return;
        }
    }
    validateUndoRedoButtonsState();
}

void VanteloViewController::qkToolButtonClick()
{
    if (tool_ != kTransientTool)
        setTool(kNoTool);
}

void VanteloViewController::buttonAdjustClick()
{
    if (tool_ != kStartUpTool)
        setTool(kStartUpTool);
}

void VanteloViewController::drawButtonDidClick()
{
    enterToPainter();
}

void VanteloViewController::enterToPainter()
{
    validateUndoRedoButtonsState();
    setTool(kPainterTool);
    if (undoManager_)
        undoManager_->registerUndo(this, [this] { exitFromPainter(); });
}

void VanteloViewController::exitFromPainter()
{
    if (undoManager_)
        undoManager_->registerUndo(this, [this] { enterToPainter(); });
    validateUndoRedoButtonsState();
}

// ---- Zoom

void VanteloViewController::zoomInClick()
{
    if (CIZuradEriraView* canvas = tool_ == kPainterTool ? painterView() : nullptr)
        canvas->zoom().zoomInWithScaleModifier(ZoomMetrics::kZoomStep);
    else if (responderView_)
        zoomCropView([this] { responderView_->zoomIn(true, ZoomMetrics::kZoomStep); });
    closeAdditionalView();
}

void VanteloViewController::zoomOutClick()
{
    if (CIZuradEriraView* canvas = tool_ == kPainterTool ? painterView() : nullptr)
        canvas->zoom().zoomOutWithScaleModifier(ZoomMetrics::kZoomStep);
    else if (responderView_)
        zoomCropView([this] { responderView_->zoomOut(true, ZoomMetrics::kZoomStep); });
    closeAdditionalView();
}

void VanteloViewController::zoomToActualSizeClick()
{
    if (CIZuradEriraView* canvas = tool_ == kPainterTool ? painterView() : nullptr)
        canvas->zoom().zoomToActualSize();
    else if (responderView_)
        zoomCropView([this] { responderView_->zoomToActualSize(true); });
    closeAdditionalView();
}

void VanteloViewController::zoomToFitClick()
{
    if (CIZuradEriraView* canvas = tool_ == kPainterTool ? painterView() : nullptr)
        canvas->zoom().zoomToFitRect({}, false);
    else if (responderView_)
        zoomCropView([this] {
            responderView_->zoomToFit(true);
            responderView_->commitChanges(true);
        });
    closeAdditionalView();
}

void VanteloViewController::zoomCropView(const std::function<void()>& zoom)
{
    zoom();
    responderView_->validateCropButton();
}

void VanteloViewController::validateResizebleButtons()
{
    const bool cropView = (tool_ == kCropViewTool || tool_ == kCropTool) && responderView_;
    const bool painter = tool_ == kPainterTool;
    const auto enable = [&](TLButton* button, bool (TLImageView::*canZoom)() const) {
        if (button)
            button->setEnabled(painter || (cropView && (responderView_->*canZoom)()));
    };
    enable(zoomInButton_, &TLImageView::canZoomIn);
    enable(zoomOutButton_, &TLImageView::canZoomOut);
    enable(actualSizeButton_, &TLImageView::canZoomToActualSize);
    enable(fitToScreenButton_, &TLImageView::canZoomToFit);
    validateModeButtons();
}

// ---- The hand and the wheel

bool VanteloViewController::validateMoveButton()
{
    const bool scrollersHidden = !painterTools_ || painterTools_->areScrollersHidden();
    if (!moveImageButton_)
        return !scrollersHidden;
    if (scrollersHidden) {
        if (moveImageButton_->state() == 1) {
            moveImageButton_->setState(0);
            moveImageButtonClick();
        }
        moveImageButton_->setEnabled(false);
        return false;
    }
    moveImageButton_->setEnabled(true);
    return true;
}

void VanteloViewController::moveImageButtonClick()
{
    // The palette's hand tool, which hands it on to the canvas; the canvas alone without one.
    const bool on = moveImageButton_ && moveImageButton_->state() == 1;
    if (drawingToolbar_)
        drawingToolbar_->setMoveImage(on);
    else if (CIZuradEriraView* canvas = painterView())
        canvas->setMoveImage(on);
}

void VanteloViewController::scrollWheel(QWheelEvent* event)
{
    if (tool_ == kCropViewTool || tool_ == kCropTool) {
        if (responderView_)
            QCoreApplication::sendEvent(responderView_, event);
        return;
    }
    if (CIZuradEriraView* canvas = painterView())
        canvas->zoom().scrollWheel(*event);
}

// ---- Overlays

void VanteloViewController::closeAdditionalView()
{
    exitFromCompare();
    exitFromHelp();
}
