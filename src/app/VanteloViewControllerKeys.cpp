// Keys that no control took, which the window hands to its controller: space holds the hand over
// a zoomed-in picture, backslash holds the before picture on the canvas, Escape leaves the
// overlays and full screen, and the palette gets its own keys ("/", "[", "]", "x").
//
// X11 reports a held key as release and press pairs marked as auto-repeated. Those are ignored
// for space and backslash, or the hand and the before picture would flicker; the palette's
// bracket keys get the repeated presses, so a held key keeps sizing the brush. Escape is handled
// here rather than as a window shortcut, so the Cancel button of an in-window dialog keeps it
// while the dialog shows, and nothing has to take it back after a sheet.
#include "app/VanteloViewController.h"

#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasCursors.h"
#include "kit/TLButton.h"
#include "platform/ui/EventKeyEquivalent.h"

#include <QKeyEvent>

namespace {

const QString kSpace = QStringLiteral(" ");
const QString kBackslash = QStringLiteral("\\");

} // namespace

void VanteloViewController::keyDown(QKeyEvent* event)
{
    if (!event)
        return;
    if (event->key() == Qt::Key_Escape) {
        escapeDetectorClick();
        return;
    }
    const QString key = EventKeyEquivalent::keyEquivalent(*event);
    const bool held = key == kSpace || key == kBackslash;
    if (held && event->isAutoRepeat())
        return;
    CIZuradEriraView* canvas = painterView();
    if (key == kSpace && tool_ == kPainterTool && canvas && validateMoveButton())
        canvas->setMoveImageUsingSpace(true);
    if (key == kBackslash && advancedCompareButton_) {
        advancedCompareButton_->setState(1);
        advancedCompareButton_->highlightOnMouse(true);
    }
    if (drawingToolbar_ && tool_ != kCropTool) {
        drawingToolbar_->keyDown(event);
        if (canvas && canvas->mode() != CIZuradEriraView::Crop)
            canvas->cursors().validateCursor();
    }
    closeAdditionalView();
}

void VanteloViewController::keyUp(QKeyEvent* event)
{
    // A repeated key's releases are not the key going up.
    if (!event || event->isAutoRepeat())
        return;
    const QString key = EventKeyEquivalent::keyEquivalent(*event);
    if (key == kSpace && tool_ == kPainterTool) {
        if (CIZuradEriraView* canvas = painterView())
            canvas->setMoveImageUsingSpace(false);
    }
    if (key == kBackslash && advancedCompareButton_) {
        advancedCompareButton_->setState(0);
        advancedCompareButton_->highlightOnMouse(false);
    }
    closeAdditionalView();
    exitFromHelp();
}

void VanteloViewController::escapeDetectorClick()
{
    closeAdditionalView();
    exitFromHelp();
    if (fullScreen_)
        enterFullScreenMode();
}
