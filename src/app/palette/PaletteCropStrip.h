#pragma once
// The palette's crop strip: the bar the main window shows under the crop view while the crop tool
// is on. It turns the picture (a fine angle slider, quarter turns left and right), mirrors it,
// shows and takes the crop size in pixels, locks a proportion (the lock, the proportion button
// whose list the main window opens, and a popover of the nine proportions), and applies or
// cancels. It acts on the crop view it is given and reports apply, cancel, lock, the proportion
// button and size changes to the palette's delegate.
//
// The picture's angle is always the slider's value plus a saved coarse part (savedAngle90): a
// gesture on the view splits its angle between the two, and a quarter turn moves the coarse part.
// The strip's view is built on first use and has no parent: the main window places it.
#include "app/imageview/TLImageView.h"
#include "app/palette/DrawingToolbarControllerDelegate.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "kit/TLSlider.h"
#include "platform/foundation/DelayedCall.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CropProportionsPopover;

class PaletteCropStrip : public QObject {
    Q_OBJECT
public:
    using Delegate = DrawingToolbarControllerDelegate;
    static inline const QString kAngleDegreesChanged = QStringLiteral("kAngleDegreesChanged");
    // The strip's height, in points.
    static constexpr int kHeight = 48;
    // Quarter-turn clicks closer than this count as one quick series.
    static constexpr int kRotationSpeedResetMs = 100;

    // delegate: asked for the palette's delegate at each report (it may change or go).
    explicit PaletteCropStrip(std::function<Delegate*()> delegate, QObject* parent = nullptr);
    ~PaletteCropStrip() override;

    // The proportions by index, which is also the crop view's proportion code: "Free", "1x1",
    // "2x3", "3x2", "3x4", "4x3", "9x16", "16x9", "Original".
    static const QStringList& cropProportionsArray();

    TLImageView* imageView() const { return imageView_; }
    void setImageView(TLImageView* imageView);

    // ---- What the main window asks
    // The strip, built on first use.
    QKView* cropToolbar();
    void resetCropRotationTool();
    // Shows the proportion's title on the popover's button and constrains the crop view to it.
    void setCropProportionsButtonTitleForSelectedPropportion(int index);
    void validateCropPopoverPosition();

    // ---- The strip's controls
    void angleCropSliderValueDidChange();
    void rotateLeftButtonClick();
    void rotateRightButtonClick();
    void flipHorizontalClick();
    void flipVerticalClick();
    void applyCropClick();
    void cancelCropButtonClick();
    void lockProportionsClick();
    void proportionsComboBoxDidChange();
    void showCropProportionsPane();
    void cropProportionSelected(int index);
    // The crop view turned the picture by a gesture or a drag.
    void rotationAngleDidChange(double angle);
    void cropResolutionWidthFieldDidChange();
    void cropResolutionHeightFieldDidChange();

    // ---- State and outlets
    double savedAngle90() const { return savedAngle90_; }
    std::uint64_t rotationSpeed() const { return rotationSpeed_; }
    CropProportionsPopover* proportionsPopover() const { return popover_.get(); }
    TLSlider* cropAngleSlider() const { return cropAngleSlider_; }
    QKTextView* rotationDegrees() const { return rotationDegrees_; }
    QKTextView* cropResolutionX() const { return cropResolutionX_; }
    QKTextView* cropResolutionY() const { return cropResolutionY_; }
    TLButton* applyCropButton() const { return applyCropButton_; }
    TLButton* lockButton() const { return lockButton_; }
    SkinImageView* lockOnStripes() const { return lockOnStripes_; }
    TLButton* proportionsComboBox() const { return proportionsComboBox_; }
    TLButton* cropProportionsButton() const { return cropProportionsButton_; }

private:
    void loadView();
    void makeAngleControls(QWidget* strip);
    void makeSizeControls(QWidget* strip);
    void makeProportionControls(QWidget* strip);
    void makeApplyControls(QWidget* strip);
    void awakeFromNib();
    Delegate* delegate() const { return delegate_ ? delegate_() : nullptr; }
    // Counts a quarter-turn click and (re)starts the counter's reset.
    void countRotateClick();
    // Turns the picture to the whole angle, split between the slider and the coarse part.
    void turnTo(double angle);
    void showAngle(double sliderValue);
    void sizeFieldDidChange(QKTextView* typed, QKTextView* other, bool typedIsWidth);

    std::function<Delegate*()> delegate_;
    QPointer<TLImageView> imageView_;
    double savedAngle90_ = 0;
    std::uint64_t rotationSpeed_ = 0;
    DelayedCall resetRotationSpeed_;
    std::unique_ptr<CropProportionsPopover> popover_;

    QPointer<QKView> cropToolbar_;
    QPointer<TLSlider> cropAngleSlider_;
    QPointer<QKTextView> rotationDegrees_;
    QPointer<TLButton> rotateLeftButton_;
    QPointer<TLButton> rotateRightButton_;
    QPointer<TLButton> flipHorizontallyButton_;
    QPointer<TLButton> flipVerticallyButton_;
    QPointer<QKTextView> cropResolutionX_;
    QPointer<QKTextView> cropResolutionY_;
    QPointer<TLButton> lockButton_;
    QPointer<SkinImageView> lockOnStripes_;
    QPointer<TLButton> proportionsComboBox_;
    QPointer<TLButton> cropProportionsButton_;
    QPointer<TLButton> applyCropButton_;
    QPointer<TLButton> cancelCropButton_;
};
