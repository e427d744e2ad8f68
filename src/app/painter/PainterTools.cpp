// The painter and the crop view's tools of the main window (see the header).
#include "app/painter/PainterTools.h"

#include "app/VanteloViewController.h"
#include "app/imageview/TLImageView.h"
#include "app/painter/PainterLayout.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasZoom.h"
#include "kit/QKView.h"
#include "kit/SkinImageView.h"
#include "kit/TLProgress.h"
#include "kit/TLScroller.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UndoSteps.h"
#include "platform/ui/YFlip.h"

namespace {

using Tool = VanteloViewController::Tool;

// Where a new scroller's knob starts: half the bar long, in the middle.
constexpr int kKnobSteps = 100;

// The empty palette column's colour, until a palette fills it.
const QColor kColumnColor(38, 38, 38);

// The widget's size in points, in the form PainterLayout's frame functions take.
geo::Size sizeOf(const QWidget& widget)
{
    return {double(widget.width()), double(widget.height())};
}

// The knob starts at 50 on a 0 to 100 range, with the page step equal to the whole range.
void setUpKnob(TLScroller& scroller)
{
    scroller.setRange(0, kKnobSteps);
    scroller.setPageStep(kKnobSteps);
    scroller.setValue(kKnobSteps / 2);
    scroller.setEnabled(true);
}

} // namespace

PainterTools::PainterTools(VanteloViewController& controller) : controller_(controller)
{
}

PainterTools::~PainterTools()
{
    // The canvas calls its owner, the controller, which may be on its way out too.
    if (painterView_)
        painterView_->setOwner(nullptr);
}

QWidget* PainterTools::paletteColumn() const
{
    return paletteColumn_;
}

QWidget* PainterTools::scrollerSquare() const
{
    return scrollerSquare_;
}

CIZuradEriraView* PainterTools::painterView() const
{
    return painterView_;
}

TLScroller* PainterTools::horizontalScroller() const
{
    return hScroller_;
}

TLScroller* PainterTools::verticalScroller() const
{
    return vScroller_;
}

// True also when neither scroller has been made yet, since an absent scroller counts as hidden.
bool PainterTools::areScrollersHidden() const
{
    return (!hScroller_ || hScroller_->isHidden()) && (!vScroller_ || vScroller_->isHidden());
}

// ---- Leaving a tool

void PainterTools::leaveTool(int tool)
{
    // Leaving the crop tool takes its picture over only when a rotation is pending, then clears
    // that flag so a later leave does not take it over again.
    switch (tool) {
    case Tool::kPainterTool:
        leavePainter();
        break;
    case Tool::kCropViewTool:
        leaveCropView(true);
        break;
    case Tool::kCropTool:
        leaveCropView(controller_.needApplyRotateChanges());
        controller_.setNeedApplyRotateChanges(false);
        break;
    default:
        break;
    }
}

// Without a canvas the crop view is given a null picture; the palette is then told the crop view,
// whether or not one exists.
void PainterTools::leavePainter()
{
    if (TLImageView* cropView = controller_.responderView()) {
        cropView->setRightMargin(0);
        cropView->setImage(painterView_ ? painterView_->lastModifyedImage() : Picture(), false);
    }
    if (palette_.palette)
        palette_.palette->setImageView(controller_.responderView());
    if (painterView_)
        painterView_->hide();
    // The scrollers move the canvas only; the next fit shows them again as needed.
    for (QWidget* part :
         {static_cast<QWidget*>(hScroller_), static_cast<QWidget*>(vScroller_), scrollerSquare()}) {
        if (part)
            part->hide();
    }
}

// The picture is taken over before the crop overlay is switched off, and the canvas is refitted
// last.
void PainterTools::leaveCropView(bool takeOverPicture)
{
    if (takeOverPicture)
        takeOverCropViewPicture();
    if (TLImageView* cropView = controller_.responderView(); cropView && cropView->isCropOn())
        cropView->setCropToolOn(false);
    fitCanvas();
}

void PainterTools::takeOverCropViewPicture()
{
    TLImageView* cropView = controller_.responderView();
    if (!cropView)
        return;
    UndoSteps::withoutRegistration(controller_.undoManager(),
                                   [&] { controller_._setImage(cropView->image(), false); });
}

// Fits with an empty rectangle; does nothing when no canvas exists.
void PainterTools::fitCanvas()
{
    if (painterView_)
        painterView_->zoom().zoomToFitRect({}, false);
}

// ---- Entering a tool

bool PainterTools::enterTool(int tool)
{
    // False means the switch could not finish now (the canvas is still baking); every other tool
    // counts as entered.
    switch (tool) {
    case Tool::kPainterTool:
        enterPainter();
        return true;
    case Tool::kCropTool:
        return enterCropTool();
    case Tool::kCropViewTool:
        return enterCropView();
    default:
        return true;
    }
}

// Only the first entry for a photo, when no column exists yet, runs the set-up; later entries just
// re-show the existing canvas.
void PainterTools::enterPainter()
{
    if (!paletteColumn_) {
        makePaletteColumn();
        _beginEnterPainter();
    }
    if (!painterView_)
        return;
    painterView_->viewBoundsDidChange(QRectF(painterView_->rect()));
    // The crop view is emptied so that only the canvas shows the picture while painting.
    if (TLImageView* cropView = controller_.responderView())
        cropView->setImage(Picture());
    painterView_->show();
    if (palette_.palette)
        palette_.palette->activateCloneIfNeaded();
}

// The progress sheet begins before the fit and ends on one of two paths: at once when the picture
// is not ready, or on the next turn after the crop view is set up.
bool PainterTools::enterCropTool()
{
    QWidget* window = controller_.window();
    TLProgress::beginProgressForWindow(window);
    fitCanvas();
    const Picture picture = fullSizePicture();
    if (picture.isNull()) {
        // The sheet ends now: the wait may be long, and without a canvas it would never end.
        TLProgress::endProgressForWindow(window);
        // A continuation is stored only when a canvas exists to post that it is ready; without one
        // a null picture means the controller has no image, and nothing retries.
        if (painterView_)
            controller_.setContinueAfterApplyingBlock(
                [this] { controller_.setTool(Tool::kCropTool); });
        return false;
    }
    if (TLImageView* cropView = controller_.responderView()) {
        cropView->setImage(picture, true);
        cropView->zoomToFit(true);
        cropView->setCropToolOn(true);
    }
    controller_.validateUndoRedoButtonsState();
    // On the next turn, so that the sheet is drawn at least once.
    QPointer<QWidget> sheetWindow = window;
    // The guarded pointer turns null if the window is gone before the next turn.
    Dispatch::main().async([sheetWindow] { TLProgress::endProgressForWindow(sheetWindow); });
    return true;
}

// Works like entering the crop tool but without a sheet: the small progress shows only when a
// continuation will follow.
bool PainterTools::enterCropView()
{
    fitCanvas();
    const Picture picture = fullSizePicture();
    if (picture.isNull()) {
        if (painterView_) {
            controller_.setContinueAfterApplyingBlock(
                [this] { controller_.setTool(Tool::kCropViewTool); });
            controller_.startSmallProgress();
        }
        return false;
    }
    if (TLImageView* cropView = controller_.responderView()) {
        cropView->setImage(picture, true);
        cropView->zoomToFit(true);
    }
    controller_.validateUndoRedoButtonsState();
    return true;
}

Picture PainterTools::fullSizePicture() const
{
    return painterView_ ? painterView_->fastResultImageFullSize(true) : controller_.image();
}

// ---- The painter set-up, once per photo

void PainterTools::makePaletteColumn()
{
    QWidget* content = controller_.contentView();
    paletteColumn_ = new QKView(content);
    paletteColumn_->setObjectName(QStringLiteral("paletteColumn"));
    paletteColumn_->setBackgroundColor(kColumnColor);
    // The column starts just past the right edge; for a content width of 1000 that is x = 1000,
    // and placeFixedParts later moves it to x = 737.
    geo::setFrame(*paletteColumn_, PainterLayout::paletteColumnOutsideFrame(sizeOf(*content)));
    // Without a palette maker the column stays empty, showing only its dark colour.
    if (paletteMaker_) {
        palette_ = paletteMaker_();
        if (palette_.view) {
            palette_.view->setParent(paletteColumn_);
            palette_.view->setGeometry(paletteColumn_->rect());
            palette_.view->show();
        }
    }
    paletteColumn_->show();
}

void PainterTools::_beginEnterPainter()
{
    // The flag is true only for the length of this synchronous call, since finalizing clears it
    // straight away.
    isEnteringPainter_ = true;
    painterBackImage_ = controller_.image();
    _finalizeEnterPainter();
}

void PainterTools::_finalizeEnterPainter()
{
    isEnteringPainter_ = false;
    // Any earlier canvas is deleted before the new one is made on the freshly captured back image.
    delete painterView_.data();
    makeCanvas();
    makeScrollers();
    // The scrollers and square must exist by now, so this call has to follow makeScrollers.
    painterView_->setControlVerticalScroller(vScroller_, hScroller_, scrollerSquare_);
    placeFixedParts();
    // The column is in place: the canvas gets the palette's brush.
    if (palette_.palette)
        palette_.palette->validateAllBrushes();
    fitCanvas();
    controller_.validateResizebleButtons();
    if (palette_.palette && controller_.isPhotoshopPlugin())
        palette_.palette->customizeAsPhotoshopPlugin();
}

void PainterTools::makeCanvas()
{
    QWidget* content = controller_.contentView();
    // The canvas covers the whole content view; the fixed parts placed later sit over or under it.
    painterView_ = new CIZuradEriraView(content->rect(), painterBackImage_, content);
    painterView_->setObjectName(QStringLiteral("painterView"));
    painterView_->setUndoManager(controller_.undoManager());
    painterView_->setOwner(&controller_);
    VanteloViewController* controller = &controller_;
    // The controller is the connection's context object, so the forwarding ends when the
    // controller is destroyed.
    connect(&painterView_->zoom(), &CanvasZoom::scaleChanged, controller,
            [controller] { controller->canvasScaleDidChange(); });
    painterView_->setAcceptDrops(true);
    painterView_->initializeAdvancedCompareCIImageWithImage(controller_.originalImage());
    if (palette_.histogram)
        painterView_->setHistogram(palette_.histogram);
    painterView_->show();
}

// The scrollers and square are made once per window, but restacking runs on every set-up because
// each photo gets a new canvas.
void PainterTools::makeScrollers()
{
    QWidget* content = controller_.contentView();
    if (!hScroller_) {
        hScroller_ = new TLScroller(Qt::Horizontal, content);
        hScroller_->setObjectName(QStringLiteral("horizontalScroller"));
        setUpKnob(*hScroller_);
    }
    if (!vScroller_) {
        vScroller_ = new TLScroller(Qt::Vertical, content);
        vScroller_->setObjectName(QStringLiteral("verticalScroller"));
        setUpKnob(*vScroller_);
    }
    if (!scrollerSquare_) {
        scrollerSquare_ =
            new SkinImageView(SkinImage::named(QStringLiteral("slider_square")), content);
        scrollerSquare_->setObjectName(QStringLiteral("scrollerSquare"));
    }
    // Under the canvas: a zoomed canvas never reaches them. The square and the palette stay on
    // top of it.
    hScroller_->stackUnder(painterView_);
    vScroller_->stackUnder(painterView_);
    scrollerSquare_->raise();
    paletteColumn_->raise();
}

// With an 18-point thickness and a content size of 1000 x 700, this gives a square at (985, 0, 15,
// 15), a horizontal bar at (0, 0, 723, 18) and a vertical bar at (719, 14, 18, 686).
void PainterTools::placeFixedParts()
{
    QWidget* content = controller_.contentView();
    const geo::Size size = sizeOf(*content);
    geo::setFrame(*scrollerSquare_, PainterLayout::scrollerSquareFrame(size));
    geo::setFrame(*hScroller_, PainterLayout::horizontalScrollerFrame(size));
    geo::setFrame(*vScroller_, PainterLayout::verticalScrollerFrame(size));
    if (paletteColumn_) {
        geo::setFrame(*paletteColumn_, PainterLayout::paletteColumnFrame(size));
        if (palette_.view)
            palette_.view->setGeometry(paletteColumn_->rect());
    }
}

void PainterTools::layoutPainter()
{
    // Layout passes that come before the first painter set-up leave everything untouched.
    if (hScroller_ && vScroller_ && scrollerSquare_)
        placeFixedParts();
}

void PainterTools::dropPainter()
{
    // The owner is cleared first so the dying canvas cannot call back into the controller.
    if (painterView_) {
        painterView_->setOwner(nullptr);
        delete painterView_.data();
    }
    // The palette's view lives in the column; the palette object goes after it.
    delete paletteColumn_.data();
    palette_ = {};
    painterBackImage_ = {};
}
