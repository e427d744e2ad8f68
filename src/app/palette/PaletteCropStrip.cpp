// The crop strip's behaviour: set-up, the angle and its split between slider and coarse part,
// quarter turns and flips, the size fields with a locked proportion, the proportions popover, and
// the reports to the palette's delegate (see the header).
#include "app/palette/PaletteCropStrip.h"

#include "app/imageview/TLImageView.h"
#include "app/palette/CropProportionsPopover.h"
#include "app/palette/CropStripAngles.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "kit/TLSlider.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"

namespace {

// The angle slider: its range in whole degrees shown, and its rest position.
constexpr std::uint64_t kAngleSliderRange = 40;
constexpr double kAngleSliderDefault = 0.0;

QString degreesText(double degrees)
{
    // int() truncates toward zero, so 12.7 shows "12°" and -0.4 shows "0°".
    return QStringLiteral("%1°").arg(int(degrees));
}

} // namespace

PaletteCropStrip::PaletteCropStrip(std::function<Delegate*()> delegate, QObject* parent)
    : QObject(parent), delegate_(std::move(delegate))
{
}

PaletteCropStrip::~PaletteCropStrip()
{
    // Every notification registration of this object is removed first, so no observer lambda
    // capturing this can run after destruction. The toolbar is made without a parent in loadView,
    // so the strip deletes it itself. data() is null if the view is already gone, and deleting
    // null does nothing.
    NotificationCenter::defaultCenter().removeObservers(this);
    delete cropToolbar_.data();
}

const QStringList& PaletteCropStrip::cropProportionsArray()
{
    static const QStringList proportions = {"Free", "1x1",  "2x3",  "3x2",     "3x4",
                                            "4x3",  "9x16", "16x9", "Original"};
    return proportions;
}

QKView* PaletteCropStrip::cropToolbar()
{
    // The view is built once: loadView creates the widgets and fills the outlets, then
    // awakeFromNib configures and connects them. Methods that touch outlets call this first so the
    // pointers are set.
    if (!cropToolbar_) {
        loadView();
        awakeFromNib();
    }
    return cropToolbar_;
}

void PaletteCropStrip::awakeFromNib()
{
    // The slider's range comes from CropStripAngles, and both its default and its current value
    // start at 0.
    cropAngleSlider_->setShowNegativeValue(true);
    cropAngleSlider_->setMinValue(CropStripAngles::kSliderMinimum);
    cropAngleSlider_->setMaxValue(CropStripAngles::kSliderMaximum);
    cropAngleSlider_->setMaxValueRange(kAngleSliderRange);
    cropAngleSlider_->setDefaultValue(kAngleSliderDefault);
    cropAngleSlider_->setDoubleValue(kAngleSliderDefault);
    connect(cropAngleSlider_, &TLSlider::action, this,
            &PaletteCropStrip::angleCropSliderValueDidChange);

    rotationDegrees_->setStyle(0);
    rotationDegrees_->setReadOnly(true);
    showAngle(0);
    lockOnStripes_->setAlphaValue(1.0);
    Animation::fade(lockOnStripes_, 0.0, 0.0);
    // Both proportion controls start on index 0, "Free". The call at the end of this method also
    // constrains any view already set to code 0.
    proportionsComboBox_->setTitle(cropProportionsArray().first());

    // The popover is built here, so it is absent until the view is first built;
    // validateCropPopoverPosition checks for this.
    popover_ = std::make_unique<CropProportionsPopover>(
        cropProportionsArray(), [this](int index) { cropProportionSelected(index); });
    setCropProportionsButtonTitleForSelectedPropportion(0);

    const std::pair<TLButton*, void (PaletteCropStrip::*)()> actions[] = {
        {rotateLeftButton_, &PaletteCropStrip::rotateLeftButtonClick},
        {rotateRightButton_, &PaletteCropStrip::rotateRightButtonClick},
        {flipHorizontallyButton_, &PaletteCropStrip::flipHorizontalClick},
        {flipVerticallyButton_, &PaletteCropStrip::flipVerticalClick},
        {applyCropButton_, &PaletteCropStrip::applyCropClick},
        {cancelCropButton_, &PaletteCropStrip::cancelCropButtonClick},
        {lockButton_, &PaletteCropStrip::lockProportionsClick},
        {proportionsComboBox_, &PaletteCropStrip::proportionsComboBoxDidChange},
        {cropProportionsButton_, &PaletteCropStrip::showCropProportionsPane},
    };
    // Every button in the table is wired through the same clicked signal to its handler.
    for (const auto& [button, action] : actions)
        connect(button, &TLButton::clicked, this, action);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Each observer is filtered to one field as sender, and both reach sizeFieldDidChange with the
    // typed field's role.
    center.addObserver(this, QKTextView::kStartIntValueUserDidChange, cropResolutionX_,
                       [this](const Notification&) { cropResolutionWidthFieldDidChange(); });
    center.addObserver(this, QKTextView::kStartIntValueUserDidChange, cropResolutionY_,
                       [this](const Notification&) { cropResolutionHeightFieldDidChange(); });
}

void PaletteCropStrip::setImageView(TLImageView* imageView)
{
    // Setting the same view again does nothing, so the observer is not registered twice. The old
    // angle observer is removed before the new one is added, so only one is ever active. It
    // listens to every sender and reads the angle from the "object" entry of userInfo.
    if (imageView == imageView_)
        return;
    imageView_ = imageView;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObservers(this, kAngleDegreesChanged);
    center.addObserver(this, kAngleDegreesChanged, nullptr,
                       [this](const Notification& notification) {
                           rotationAngleDidChange(
                               notification.userInfo.value(QStringLiteral("object")).toDouble());
                       });
}

// ---- The angle

void PaletteCropStrip::rotationAngleDidChange(double angle)
{
    // cropToolbar() makes sure the slider exists before it is set. The coarse part is computed
    // from the slider's read-back value rather than split.slider, so any clamping by the slider is
    // absorbed and slider plus savedAngle90_ always equals angle.
    const CropStripAngles::AngleSplit split = CropStripAngles::splitAngle(angle);
    cropToolbar();
    cropAngleSlider_->setDoubleValue(split.slider);
    savedAngle90_ = angle - cropAngleSlider_->doubleValue();
    showAngle(cropAngleSlider_->doubleValue());
}

void PaletteCropStrip::angleCropSliderValueDidChange()
{
    showAngle(cropAngleSlider_->doubleValue());
    // The view gets the whole angle: for example, slider 5 with a coarse part of 90 turns it to
    // 95.
    if (imageView_)
        imageView_->rotateImageForCropToAngle(cropAngleSlider_->doubleValue() + savedAngle90_);
}

void PaletteCropStrip::showAngle(double sliderValue)
{
    if (rotationDegrees_)
        rotationDegrees_->setStringValue(degreesText(sliderValue));
}

void PaletteCropStrip::rotateLeftButtonClick()
{
    countRotateClick();
    // Without a view, the quarter turn is computed from 0.
    turnTo(CropStripAngles::leftQuarterTurnTarget(imageView_ ? imageView_->rotationAngle() : 0.0));
}

void PaletteCropStrip::rotateRightButtonClick()
{
    countRotateClick();
    turnTo(CropStripAngles::rightQuarterTurnTarget(imageView_ ? imageView_->rotationAngle() : 0.0));
}

void PaletteCropStrip::countRotateClick()
{
    ++rotationSpeed_;
    // Each click restarts the delayed reset, so the counter returns to 0 only after 100 ms pass
    // without a click.
    resetRotationSpeed_.start(std::chrono::milliseconds(kRotationSpeedResetMs),
                              [this] { rotationSpeed_ = 0; });
}

void PaletteCropStrip::turnTo(double angle)
{
    // The slider and the coarse part are updated first, and only then is the view turned, with the
    // true argument, and zoomed to fit. The delegate then revalidates its buttons.
    rotationAngleDidChange(angle);
    if (imageView_) {
        imageView_->rotateImageForCropToAngle(angle, true);
        imageView_->zoomToFit(true);
    }
    if (Delegate* target = delegate())
        target->validateResizebleButtons();
}

void PaletteCropStrip::flipHorizontalClick()
{
    if (imageView_)
        imageView_->flipHorizontal(true);
}

void PaletteCropStrip::flipVerticalClick()
{
    if (imageView_)
        imageView_->flipVertical(true);
}

// ---- Reset, apply and the delegate's buttons

void PaletteCropStrip::resetCropRotationTool()
{
    cropToolbar();
    // The coarse part and the click counter are cleared, the slider returns to its default, and 0
    // is shown.
    savedAngle90_ = 0;
    rotationSpeed_ = 0;
    cropAngleSlider_->setDoubleValue(cropAngleSlider_->defaultValue());
    showAngle(0);
}

void PaletteCropStrip::applyCropClick()
{
    // The display and the coarse part are cleared, but the slider itself is not moved. The
    // delegate receives nullptr as the sender.
    showAngle(0);
    savedAngle90_ = 0;
    if (Delegate* target = delegate())
        target->applyCropClick(nullptr);
}

void PaletteCropStrip::cancelCropButtonClick()
{
    if (Delegate* target = delegate())
        target->cancelCropButtonClick();
}

void PaletteCropStrip::lockProportionsClick()
{
    if (Delegate* target = delegate())
        target->lockProportionsClick(nullptr);
}

void PaletteCropStrip::proportionsComboBoxDidChange()
{
    if (Delegate* target = delegate())
        target->proportionsComboBoxDidChange(proportionsComboBox_);
}

// ---- The size fields

void PaletteCropStrip::cropResolutionWidthFieldDidChange()
{
    sizeFieldDidChange(cropResolutionX_, cropResolutionY_, true);
}

void PaletteCropStrip::cropResolutionHeightFieldDidChange()
{
    sizeFieldDidChange(cropResolutionY_, cropResolutionX_, false);
}

void PaletteCropStrip::sizeFieldDidChange(QKTextView* typed, QKTextView* other, bool typedIsWidth)
{
    // The delegate revalidates the crop button even when there is no view to update.
    if (Delegate* target = delegate())
        target->validateCropButton();
    if (!imageView_)
        return;
    // A code of 0 ("Free") leaves the other field alone. Otherwise the other side is recomputed
    // from the typed value, with the aspect parts taken in typed, other order, so typing a height
    // swaps x and y.
    if (imageView_->proportionsConstrain() != 0) {
        const geo::Point aspect = imageView_->proportionsConstrainAspect();
        const double typedAspect = typedIsWidth ? aspect.x : aspect.y;
        const double otherAspect = typedIsWidth ? aspect.y : aspect.x;
        other->setStartIntValue(
            CropStripAngles::proportionalSide(typed->startIntValue(), typedAspect, otherAspect));
    }
    // The view always gets both fields, read after any recompute.
    imageView_->setCropSize(double(cropResolutionX_->startIntValue()),
                            double(cropResolutionY_->startIntValue()));
}

// ---- Proportions

void PaletteCropStrip::setCropProportionsButtonTitleForSelectedPropportion(int index)
{
    cropToolbar();
    // Only an index from 0 to 8 changes the title, but the view is given the index in every case.
    if (index >= 0 && index < cropProportionsArray().size())
        cropProportionsButton_->setTitle(cropProportionsArray().at(index));
    if (imageView_)
        imageView_->setProportionsConstrain(index);
}

void PaletteCropStrip::showCropProportionsPane()
{
    // The popover opens at the button and marks the view's current code, or 0 when there is no
    // view; a second call closes it.
    popover_->toggle(cropProportionsButton_, imageView_ ? imageView_->proportionsConstrain() : 0);
}

void PaletteCropStrip::cropProportionSelected(int index)
{
    // The popover is closed before the choice is applied.
    popover_->close();
    setCropProportionsButtonTitleForSelectedPropportion(index);
}

void PaletteCropStrip::validateCropPopoverPosition()
{
    if (popover_)
        popover_->moveTo(cropProportionsButton_);
}
