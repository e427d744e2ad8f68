// The erase controls: three method buttons, three precision buttons in a radio group and the
// Erase button. Two method buttons are remembered: the selected one, whose result the canvas
// shows, and the one chosen for the next erase. The Erase button stays on (and disabled) while
// the canvas shows erase results; the canvas says so through "kUnselectMethodButtons". Choosing a
// method or a precision while results show erases again at once; the canvas answers from its
// cache of results when it can.
#include "app/palette/DrawingToolbarController.h"

#include "app/palette/PaletteValueMapping.h"
#include "kit/TLButton.h"
#include "platform/foundation/UserDefaults.h"

// Methods.

int DrawingToolbarController::firstMethodOn() const
{
    for (std::size_t method = 0; method < methodButtons_.size(); ++method) {
        if (methodButtons_[method] && methodButtons_[method]->state() == 1)
            return int(method);
    }
    return -1;
}

QString DrawingToolbarController::selectedMethodName() const
{
    const int method = firstMethodOn();
    if (method < 0)
        return {};
    return PaletteValueMapping::methodKey(methodNames()[std::size_t(method)],
                                          precisionButtonController_.selectedButtonTag());
}

void DrawingToolbarController::eraseMethodClick(TLButton* sender)
{
    if (validationForSelectedButton(sender))
        return;
    if (eraseButton_->state() == 1)
        applyEraseButtonClick();
    else
        setSelectedButton();
}

bool DrawingToolbarController::validationForSelectedButton(TLButton* button)
{
    validateButton(button);
    setTempSelectedButton(button);
    return button == selectedButton_;
}

void DrawingToolbarController::validateButton(TLButton* button)
{
    for (const QPointer<TLButton>& method : methodButtons_) {
        if (method)
            method->setState(method == button ? 1 : 0);
    }
}

void DrawingToolbarController::setTempSelectedButton(TLButton* button)
{
    post(kRetouchApplyButtonsReseted);
    const bool nothingToErase = delegateIsMaskClear() && eraseButton_->state() == 1;
    tempSelectedButton_ = nothingToErase ? nullptr : button;
}

void DrawingToolbarController::setSelectedButton()
{
    if (!view_)
        return;
    setSelectedButton(tempSelectedButton_);
}

void DrawingToolbarController::setSelectedButton(TLButton* button)
{
    if (button != selectedButton_) {
        registerUndo([this, previous = QPointer<TLButton>(selectedButton_)] {
            setSelectedButton(previous);
        });
        post(kUndoManagerStackChanged);
        selectedButton_ = button;
    }
    tempSelectedButton_ = button;
    validateEraseButtons();
}

void DrawingToolbarController::validateEraseButtons()
{
    validateButton(selectedButton_);
}

void DrawingToolbarController::unselectEraseButtons(bool flag)
{
    eraseButton_->setState(flag ? 0 : 1);
    eraseButton_->setEnabled(flag);
}

void DrawingToolbarController::eraseButtonClick()
{
    eraseButton_->setState(1);
    applyEraseButtonClick();
}

void DrawingToolbarController::applyEraseButtonClick()
{
    eraseQualityValueChanged();
    doErase();
}

void DrawingToolbarController::doErase()
{
    const int method = firstMethodOn();
    if (method >= 0)
        send(&Delegate::applyEraseDrawingToolbarController, this, method);
}

// Precision.

void DrawingToolbarController::eraseQualityControlClicked(TLButton* sender)
{
    if (sender)
        eraseQualitySegmentClicked(sender->tag());
}

void DrawingToolbarController::eraseQualitySegmentClicked(long tag)
{
    if (eraseButton_->state() == 0) {
        setEraseQuality(tag);
        return;
    }
    // Results show: erase again at this precision; it is stored when the result arrives.
    precisionButtonController_.selectButtonWithTag(tag);
    eraseQualityValueChanged();
    doErase();
}

void DrawingToolbarController::setEraseQuality()
{
    if (!view_)
        return;
    setEraseQuality(precisionButtonController_.selectedButtonTag());
}

void DrawingToolbarController::setEraseQuality(long tag)
{
    precisionButtonController_.selectButtonWithTag(tag);
    const long selected = precisionButtonController_.selectedButtonTag();
    if (selected == previousSelectedSegment_)
        return;
    registerUndo(
        [this, previous = previousSelectedSegment_] { eraseQualitySegmentClicked(previous); });
    post(kUndoManagerStackChanged);
    defaults_.setInteger(kEraseQualityTagKey, selected);
    defaults_.synchronize();
    previousSelectedSegment_ = selected;
    eraseQualityValueChanged();
}

void DrawingToolbarController::eraseQualityValueChanged()
{
    send(&Delegate::drawingToolbarControllerEraseQualityDidChange, this, currentQualityValue());
}

double DrawingToolbarController::currentQualityValue() const
{
    return PaletteValueMapping::qualityValueForTag(precisionButtonController_.selectedButtonTag());
}
