// The slider: layout from skin images in the design's y-up frames, the value model through
// TLSliderScale, and the three kinds of press (knob, track, step button). A held step button
// repeats through one cancellable delayed call, paused while the pointer is off the button.
#include "kit/TLSlider.h"

#include "kit/ServiceUtils.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// Height of the gradient line, and its inset from the track's ends.
constexpr double kGradientHeight = 3.0;
// Also the gap left between the gradient line and each end of the track, applied on both sides of
// its width.
constexpr double kGradientInset = 1.0;
// Default colours of the gradient line (grey), and the angle that reverses it.
constexpr float kGradientStartGrey = 0.16f;
constexpr float kGradientEndGrey = 0.32f;
constexpr double kReversedAngle = 180.0;

// Seven fixed opaque colour stops, spread evenly along the gradient line when the hue gradient is
// on.
QList<QColor> hueColors()
{
    const float rgb[][3] = {{0.6f, 0.16f, 0.16f},   {0.6f, 0.16f, 0.56f},  {0.14f, 0.16f, 0.56f},
                            {0.007f, 0.56f, 0.56f}, {0.03f, 0.56f, 0.18f}, {0.56f, 0.56f, 0.2f},
                            {0.56f, 0.18f, 0.14f}};
    QList<QColor> colors;
    for (const auto& c : rgb)
        colors << QColor::fromRgbF(c[0], c[1], c[2], 1.0f);
    return colors;
}

// An opaque grey with all three channels at the level, from 0 to 1.
QColor grey(float level)
{
    return QColor::fromRgbF(level, level, level, 1.0f);
}

// Deletes the part if it still exists and clears the pointer, so a second layout pass replaces its
// parts instead of stacking new ones over the old; a pointer already cleared by QPointer makes the
// delete a no-op.
template <class View> void removeView(QPointer<View>& view)
{
    delete view.data();
    view = nullptr;
}

// An image view of the named image at its own size, placed by a y-up origin inside parent.
SkinImageView* imageViewAt(QWidget* parent, const QString& name, double x, double y, double height)
{
    const SkinImage image = SkinImage::named(name);
    auto* view = new SkinImageView(image, parent);
    const QSizeF size = image.size();
    // The y-up rect is flipped against the height the caller passes in, which must be the parent's
    // height, to get Qt's top-down geometry.
    view->setGeometry(
        geo::YFlip(height).toQt(geo::Rect(x, y, size.width(), size.height())).toRect());
    view->show();
    return view;
}

} // namespace

TLSlider::TLSlider(QWidget* parent) : QWidget(parent)
{
    initializeSlider();
}

// Clears the title's delegate before the slider's part of the object is gone, so the title cannot
// call back into a slider being destroyed.
TLSlider::~TLSlider()
{
    if (sliderTitle_)
        sliderTitle_->setTextFieldDelegate(nullptr);
}

void TLSlider::initializeSlider()
{
    setContinuous(true);
    setValueTextFieldFormat(QStringLiteral("%.f"));
    setShowNegativeValue(true);
}

void TLSlider::awakeFromNib()
{
    // In German the title width grows by kGermanTitleExtra before the layout, so the track starts
    // that much further right; a slider without a title width is left unchanged.
    const bool german = ServiceUtils::currentLocalization() == QStringLiteral("de");
    if (nameTextFieldWidth_ && german)
        nameTextFieldWidth_ = *nameTextFieldWidth_ + kGermanTitleExtra;
    // Layout runs before the title check, so a slider without a title is laid out too.
    validateSlider();
    if (!sliderTitle_)
        return;
    if (german)
        sliderTitle_->resize(sliderTitle_->width() + static_cast<int>(kGermanTitleExtra),
                             sliderTitle_->height());
    // Captured after set-up so leaveEvent can restore it after the hover turns the title white.
    sliderTitleDefaultColor_ = sliderTitle_->textColor();
    sliderTitle_->setTextFieldDelegate(this);
}

// Layout.

void TLSlider::validateSlider()
{
    // Widths left unset count as zero: without a value field the track runs further right, without
    // a title it starts at x 0.
    const double W = width();
    const double H = height();
    const double VW = valueTextFieldWidth_.value_or(0.0);
    const double NW = nameTextFieldWidth_.value_or(0.0);
    // Every layout resets the model to range 100, bounds 0 to 1, no default and value 0.5, so
    // owners must set bounds, default and value after this call.
    scale_.maxValueRange = 100;
    scale_.minValue = 0.0;
    scale_.maxValue = 1.0;
    defaultValue_ = kNoDefaultValue;
    // Returns early if the value is already 0.5; layOutKnob places the knob in either case.
    setDoubleValue(0.5);
    // Order matters: the marker reads the track's frame, and the knob comes last so it can be
    // raised over everything else.
    layOutValueField(W, H, VW);
    layOutTrack(W, H, VW, NW);
    layOutMarker();
    layOutKnob(H);
}

void TLSlider::layOutValueField(double W, double H, double VW)
{
    removeView(valueLabel_);
    if (!valueTextFieldWidth_)
        return;
    valueLabel_ = new TLSliderValueField(this);
    // Sits at the right end, half the slider's height in from the edge and one point low; W 200, H
    // 20, VW 40 gives x 200 - 40 - 10 = 150.
    geo::setFrame(*valueLabel_, {W - VW - H / 2.0, -1.0, VW, H});
    valueLabel_->layOut();
    // The slider becomes the field's delegate and receives typed numbers through
    // textFieldValueWasChangedTo and textFieldValueChangingWasFinished.
    valueLabel_->setDelegate(this);
    valueLabel_->show();
}

void TLSlider::layOutTrack(double W, double H, double VW, double NW)
{
    removeView(sliderBar_);
    // The track takes what is left after the title, the value field and two thirds of the height;
    // W 200, H 20, VW 40, NW 50 gives 200 - 40 - 13.3 - 50 = 96.7.
    const double trackW = W - VW - 2.0 * H / 3.0 - NW;
    sliderBar_ = new QWidget(this);
    geo::setFrame(*sliderBar_, {NW, 0.0, trackW, H});
    const SkinImage left = SkinImage::named(QStringLiteral("slider_left"));
    const SkinImage right = SkinImage::named(QStringLiteral("slider_right"));
    const SkinImage centre = SkinImage::named(QStringLiteral("slider_center"));
    const double lw = left.size().width(), rw = right.size().width();
    const geo::YFlip flip(H);
    auto* middle = new SkinImageView(centre, sliderBar_);
    // Vertically centred, one point low in y-up terms, rounded in float; the centre piece spans
    // only the gap between the two end caps.
    const double middleY = std::round(static_cast<float>((H - centre.size().height()) / 2.0 - 1.0));
    middle->setGeometry(
        flip.toQt(geo::Rect(lw, middleY, trackW - lw - rw, centre.size().height())).toRect());
    // Created after the centre piece and before the caps, so sibling stacking draws the line over
    // the centre and under the caps.
    addGradientViewToView(sliderBar_, {kGradientInset,
                                       std::floor(static_cast<float>((H - kGradientHeight) / 2.0)),
                                       trackW - 2 * kGradientInset, kGradientHeight});
    imageViewAt(sliderBar_, QStringLiteral("slider_left"), 0.0,
                std::round(static_cast<float>((H - left.size().height()) / 2.0 - 1.0)), H);
    imageViewAt(sliderBar_, QStringLiteral("slider_right"), trackW - rw,
                std::round(static_cast<float>((H - right.size().height()) / 2.0 - 1.0)), H);
    // Built even when hidden, so setHiddenBackground can show it later without a new layout.
    sliderBar_->setVisible(!hiddenBackground_);
}

void TLSlider::addGradientViewToView(QWidget* view, const geo::Rect& frame)
{
    // The previous gradient view was a child of the old track and was deleted with it, so only the
    // pointer is replaced here.
    gradientView_ = new TLSliderGradientView(view);
    gradientView_->setGeometry(geo::YFlip(view->height()).toQt(frame).toRect());
    if (hasHueGradient_) {
        gradientView_->setColors(hueColors());
    } else {
        // A valid start colour alone selects the custom pair; otherwise both ends take the default
        // greys.
        const bool custom = gradientStartColor_.isValid();
        gradientView_->setStartColor(custom ? gradientStartColor_ : grey(kGradientStartGrey));
        gradientView_->setEndColor(custom ? gradientEndColor_ : grey(kGradientEndGrey));
        // Reversal applies only to the two-colour gradient, never to the hue list.
        if (reverseGradient_)
            gradientView_->setAngle(kReversedAngle);
    }
    gradientView_->show();
}

void TLSlider::layOutMarker()
{
    removeView(sliderMarker_);
    // The centre notch marks zero and appears only in signed-percentage display, and only once the
    // track exists.
    if (scale_.showRealValue || !scale_.showNegativeValue || !sliderBar_)
        return;
    const SkinImage notch = SkinImage::named(QStringLiteral("slider_notch"));
    const geo::Rect track = geo::frameOf(*sliderBar_);
    // Centred on the track's middle and one point low, in the slider's own y-up frame.
    sliderMarker_ = imageViewAt(
        this, QStringLiteral("slider_notch"),
        std::round(static_cast<float>(track.midX() - notch.size().width() / 2.0)),
        std::round(static_cast<float>(track.midY() - notch.size().height() / 2.0 - 1.0)), height());
}

void TLSlider::layOutKnob(double H)
{
    removeView(knob_);
    const SkinImage thumb = SkinImage::named(QStringLiteral("slider_thumb"));
    // Vertically centred; every later moveKnob reuses this y.
    knobY_ = std::round(static_cast<float>((H - thumb.size().height()) / 2.0));
    knob_ = imageViewAt(this, QStringLiteral("slider_thumb"), 0.0, knobY_, H);
    // Raised above the track, marker and value field so it stays visible and on top.
    knob_->raise();
    // Glides from x 0 to the position for the current value.
    validateKnobPositionAnimated(true);
}

// Matches the x where layOutTrack starts the track.
double TLSlider::trackX() const
{
    return nameTextFieldWidth_.value_or(0.0);
}

// Zero before the first layout, which puts the knob at trackX.
double TLSlider::trackWidth() const
{
    return sliderBar_ ? sliderBar_->width() : 0.0;
}

double TLSlider::knobWidth() const
{
    return knob_ ? knob_->width() : 0.0;
}

QRect TLSlider::knobFrame() const
{
    // Spans the slider's full height, so a press above or below the thumb image still grabs the
    // knob.
    return knob_ ? QRect(knob_->x(), 0, knob_->width(), height()) : QRect();
}

// Value model.

void TLSlider::setMinValue(double value)
{
    scale_.minValue = value;
    // In real-value display the field's lower bound follows, truncated toward zero: -2.7 gives -2.
    if (scale_.showRealValue && valueLabel_)
        valueLabel_->setMinIntValue(static_cast<qint64>(std::trunc(value)));
}

void TLSlider::setDoubleValue(double value)
{
    // Compared before clamping, so setting the current value again rewrites neither knob nor
    // label.
    if (value == doubleValue_)
        return;
    // While a number is being typed the value is stored unclamped so the field's text is not
    // replaced mid-edit; the commit clamps it.
    doubleValue_ = isNeedSetDoubleValueWithoutValidation_ ? value : scale_.clamped(value);
    validateKnobPositionAnimated(true);
}

void TLSlider::setShowNegativeValue(bool show)
{
    scale_.showNegativeValue = show;
    // Same rule as layOutMarker: the notch shows only for signed percentages.
    if (sliderMarker_)
        sliderMarker_->setHidden(scale_.showRealValue || !show);
}

void TLSlider::setShowRealValue(bool show)
{
    scale_.showRealValue = show;
    // Percent modes take -100 as the field's lower bound.
    if (!show && valueLabel_)
        valueLabel_->setMinIntValue(-100);
    if (sliderMarker_)
        sliderMarker_->setHidden(show || !scale_.showNegativeValue);
    // Only turning real display off lays out again, which also resets the value model; turning it
    // on keeps everything.
    if (!show)
        validateSlider();
}

void TLSlider::setHiddenBackground(bool hidden)
{
    hiddenBackground_ = hidden;
    if (sliderBar_)
        sliderBar_->setVisible(!hidden);
}

void TLSlider::moveKnob(double x, double y, bool animated, double seconds)
{
    if (!knob_)
        return;
    const QRect target =
        geo::YFlip(height()).toQt(geo::Rect(x, y, knob_->width(), knob_->height())).toRect();
    // A zero duration when not animated moves the knob at once.
    Animation::animate(knob_, "geometry", target, animated ? seconds : 0.0);
}

void TLSlider::validateKnobPositionAnimated(bool animated)
{
    if (!knob_)
        return;
    moveKnob(scale_.knobX(doubleValue_, trackX(), trackWidth(), knobWidth()), knobY_, animated,
             kKnobAnimationSeconds);
    // While typing, the label keeps the user's text instead of being rewritten from the value.
    if (!isNeedSetDoubleValueWithoutValidation_)
        validateValueLabel();
}

void TLSlider::validateValueLabel()
{
    if (valueLabel_)
        valueLabel_->setStringValue(scale_.text(doubleValue_));
}

void TLSlider::validateThumbImage()
{
    if (knob_)
        knob_->setImage(SkinImage::named(knobSelected_ ? QStringLiteral("slider_thumb_on")
                                                       : QStringLiteral("slider_thumb")));
}

double TLSlider::valueForXPosition(double x) const
{
    return scale_.valueForXPosition(x, trackX(), trackWidth(), knobWidth());
}

void TLSlider::sendAction()
{
    emit action();
}

bool TLSlider::isChangingContinue() const
{
    // beginChanging_ is true only inside press, so actions sent from the press read false and
    // those from later moves and the release read true.
    const bool pressed = knobSelected_ || sliderSelected_ || increaseSelected_ || decreaseSelected_;
    return pressed && !beginChanging_;
}

// Steps.

void TLSlider::step(double delta)
{
    // Clamped, so repeated steps stop at the bounds; no action is sent here.
    doubleValue_ = scale_.clamped(doubleValue_ + delta);
    validateKnobPositionAnimated(true);
}

void TLSlider::increase()
{
    // A step is 1/30 of the span: bounds 0 to 1 give about 0.033 per step, 30 steps from end to
    // end.
    step((scale_.maxValue - scale_.minValue) * kStepShare);
    // Each step schedules the next click 100 ms on; the click does nothing unless the button is
    // still held, so a call from elsewhere does not start repeating.
    repeat_.start(std::chrono::milliseconds(kRepeatIntervalMs), [this] { increaseButtonClick(); });
}

void TLSlider::decrease()
{
    step(-(scale_.maxValue - scale_.minValue) * kStepShare);
    repeat_.start(std::chrono::milliseconds(kRepeatIntervalMs), [this] { decreaseButtonClick(); });
}

void TLSlider::increaseButtonClick()
{
    // The repeat chain continues only while the button is held and the pointer is on it; otherwise
    // it stops here.
    if (increaseSelected_ && !pausedIncreasing_)
        increase();
}

void TLSlider::decreaseButtonClick()
{
    // The pause flag is shared by both buttons, since only one can be held at a time.
    if (decreaseSelected_ && !pausedIncreasing_)
        decrease();
}

// Value field and title.

void TLSlider::textFieldValueWasChangedTo(int number)
{
    // The flag keeps setDoubleValue from clamping and the label from being rewritten, and is
    // cleared right after so later changes clamp again.
    isNeedSetDoubleValueWithoutValidation_ = true;
    // In percent modes the number becomes a value; signed, range 100, bounds 0 to 1, a typed 10
    // gives (50 + 10) / 100 = 0.6.
    setDoubleValue(scale_.showRealValue ? number : scale_.valueFromPercent(number));
    isNeedSetDoubleValueWithoutValidation_ = false;
    sendAction();
}

void TLSlider::textFieldValueChangingWasFinished(int number)
{
    // If the number equals the unclamped value stored while typing, setDoubleValue returns early
    // without clamping, so the check below holds it to the bounds.
    setDoubleValue(scale_.showRealValue ? number : scale_.valueFromPercent(number));
    // A value typed outside the bounds was kept while typing; the commit holds it to them.
    if (doubleValue_ != scale_.clamped(doubleValue_)) {
        doubleValue_ = scale_.clamped(doubleValue_);
        validateKnobPositionAnimated(true);
    }
    // Rewritten so the field shows the committed value in the display's own form.
    validateValueLabel();
    sendAction();
}

void TLSlider::doubleClickFromTextField(TLAttributedTextField* field)
{
    // Only a double-click on the title counts, and only when a default has been set.
    if (field != sliderTitle_ || !hasDefaultValue())
        return;
    setDoubleValue(defaultValue_);
    sendAction();
}

// Pointer.

bool TLSlider::hits(const QWidget* part, QPointF position) const
{
    if (part == nullptr)
        return false;
    // Descendants map straight into the slider; other parts, such as buttons placed outside it, go
    // through global coordinates.
    const QPoint origin = isAncestorOf(part) ? part->mapTo(this, QPoint(0, 0))
                                             : mapFromGlobal(part->mapToGlobal(QPoint(0, 0)));
    return QRect(origin, part->size()).contains(position.toPoint());
}

void TLSlider::setButtonImage(SkinImageView* button, const QString& name)
{
    if (button != nullptr)
        button->setImage(SkinImage::named(name));
}

SkinImageView* TLSlider::heldButton() const
{
    return increaseSelected_   ? increaseButton_.data()
           : decreaseSelected_ ? decreaseButton_.data()
                               : nullptr;
}

void TLSlider::pressStepButton(bool increasing)
{
    if (increasing) {
        setButtonImage(increaseButton_, increaseButtonImageNameSelected_);
        increaseSelected_ = true;
        // The first step happens on the press itself; the click also schedules the repeat.
        increaseButtonClick();
    } else {
        setButtonImage(decreaseButton_, decreaseButtonImageNameSelected_);
        decreaseSelected_ = true;
        decreaseButtonClick();
    }
    sendAction();
}

void TLSlider::press(QPointF position, int clickCount)
{
    // Remembered until release, where a count of 2 can restore the default.
    clickCount_ = clickCount;
    beginChanging_ = true;
    // Step buttons win over the knob, and the knob over the track, where parts overlap.
    if (hits(increaseButton_, position)) {
        pressStepButton(true);
    } else if (hits(decreaseButton_, position)) {
        pressStepButton(false);
    } else if (knobFrame().contains(position.toPoint())) {
        // A knob press jumps the value to the pointer without animation so the knob stays under
        // it.
        doubleValue_ = valueForXPosition(position.x());
        knobSelected_ = true;
        validateThumbImage();
        validateKnobPositionAnimated(false);
        sendAction();
    } else if (hits(sliderBar_, position)) {
        // A track press glides the knob to the pointer.
        doubleValue_ = valueForXPosition(position.x());
        validateKnobPositionAnimated(true);
        sendAction();
        sliderSelected_ = true;
    }
    beginChanging_ = false;
}

void TLSlider::mousePressEvent(QMouseEvent* event)
{
    // Accepted for every button, so presses never propagate to the parent.
    event->accept();
    if (event->button() == Qt::LeftButton)
        press(event->position(), 1);
}

void TLSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        press(event->position(), 2);
}

void TLSlider::dragStepButton(QPointF position)
{
    SkinImageView* button = heldButton();
    // Coming back onto the button resumes with an immediate step and the held image; leaving it
    // cancels the pending repeat and shows the rest image.
    const bool inside = hits(button, position);
    const QString& held =
        increaseSelected_ ? increaseButtonImageNameSelected_ : decreaseButtonImageNameSelected_;
    const QString& rest = increaseSelected_ ? increaseButtonImageName_ : decreaseButtonImageName_;
    if (inside && pausedIncreasing_) {
        pausedIncreasing_ = false;
        setButtonImage(button, held);
        if (increaseSelected_)
            increaseButtonClick();
        else
            decreaseButtonClick();
    } else if (!inside && !pausedIncreasing_) {
        repeat_.cancel();
        pausedIncreasing_ = true;
        setButtonImage(button, rest);
    }
}

void TLSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF position = event->position();
    if (knobSelected_) {
        doubleValue_ = valueForXPosition(position.x());
        validateKnobPositionAnimated(false);
        // During a knob drag actions go out only when continuous; a track drag sends none while
        // moving, only its release does.
        if (continuous_)
            sendAction();
        if (selectionCursor_)
            setCursor(*selectionCursor_);
    } else if (sliderSelected_) {
        doubleValue_ = valueForXPosition(position.x());
        validateKnobPositionAnimated(true);
    } else if (increaseSelected_ || decreaseSelected_) {
        dragStepButton(position);
    }
    beginChanging_ = false;
}

void TLSlider::releaseStepButton()
{
    repeat_.cancel();
    sendAction();
    increaseSelected_ = false;
    decreaseSelected_ = false;
    pausedIncreasing_ = false;
    setButtonImage(increaseButton_, increaseButtonImageName_);
    setButtonImage(decreaseButton_, decreaseButtonImageName_);
    lastClickKnobSelected_ = false;
}

void TLSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Reset so the next press starts as a single click unless a double-click sets 2.
    const int clickCount = clickCount_;
    clickCount_ = 1;
    if (increaseSelected_ || decreaseSelected_) {
        releaseStepButton();
        return;
    }
    // A release after a press that hit nothing clears the double-click memory.
    if (!knobSelected_ && !sliderSelected_) {
        lastClickKnobSelected_ = false;
        return;
    }
    if (selectionCursor_) {
        selectionCursor_.reset();
        setCursor(Qt::ArrowCursor);
    }
    // Qt delivers press, release, double-click, release: the first release records a knob grab, so
    // the second, with count 2, restores the default only if both presses grabbed the knob.
    if (knobSelected_ && clickCount == 2 && hasDefaultValue() && lastClickKnobSelected_)
        setDoubleValue(defaultValue_);
    else
        lastClickKnobSelected_ = knobSelected_;
    // One action ends every knob or track press; the flags are cleared after it, so the action
    // still reads as part of the press.
    sendAction();
    knobSelected_ = false;
    // Runs after knobSelected_ is cleared, so it restores the normal thumb image.
    validateThumbImage();
    sliderSelected_ = false;
}

// Hover: title and value field turn white under the pointer and take their remembered colours
// back when it leaves. The value field remembers its own colour, so a slider without a title gets
// its grey back too.

void TLSlider::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Colours are captured on the first hover if set-up did not already capture them, so they are
    // never taken from the white hover colour.
    if (sliderTitle_ && !sliderTitleDefaultColor_.isValid())
        sliderTitleDefaultColor_ = sliderTitle_->textColor();
    if (valueLabel_ && !valueFieldDefaultColor_.isValid())
        valueFieldDefaultColor_ = valueLabel_->textColor();
    if (sliderTitle_)
        sliderTitle_->setTextColor(Qt::white);
    if (valueLabel_)
        valueLabel_->setTextColor(Qt::white);
}

void TLSlider::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (sliderTitle_ && sliderTitleDefaultColor_.isValid())
        sliderTitle_->setTextColor(sliderTitleDefaultColor_);
    if (valueLabel_ && valueFieldDefaultColor_.isValid())
        valueLabel_->setTextColor(valueFieldDefaultColor_);
}
