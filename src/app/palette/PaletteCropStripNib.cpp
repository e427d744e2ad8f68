// The crop strip's views, as its interface file would hold them: one row, left to right, of the
// angle slider and its degrees, the quarter turns and flips, the size fields with the lock's
// stripes behind them and the lock, the proportion buttons, and Apply and Cancel at the right end.
// Frames inside groups are Qt geometry (the strip has one fixed height).
#include "app/palette/PaletteCropStrip.h"

#include "app/palette/PaletteControls.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinImage.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "kit/TLSlider.h"
#include "platform/foundation/Localisation.h"

#include <QHBoxLayout>

namespace {

using PaletteControls::describe;

// The margins are horizontal only, and the row's vertical fit comes from kHeight. kSpacing is the
// gap between neighbouring items.
constexpr int kMargin = 12;
constexpr int kSpacing = 6;
constexpr QSize kSliderSize(140, 20);
constexpr QSize kDegreesSize(44, 22);
constexpr QSize kPictureButtonSize(32, 32);
constexpr QSize kFieldSize(58, 22);
constexpr int kTimesWidth = 14;
constexpr QSize kLockSize(24, 24);
constexpr QSize kProportionSize(72, 24);
constexpr QSize kTextButtonSize(76, 24);
// The largest crop side the size fields take, in pixels.
constexpr qint64 kMaximumSide = 1'000'000;

// Fixes a control's size in the row.
template <class Control> Control* sized(Control* control, QSize size)
{
    // setFixedSize sets both the minimum and maximum size, so the layout cannot stretch the
    // control. The control is returned so the call can sit inside an assignment.
    control->setFixedSize(size);
    return control;
}

QKTextView* sizeField(QWidget* parent, const QRect& frame, const QString& name, const QString& key)
{
    auto* field = new QKTextView(parent);
    field->setObjectName(name);
    field->setGeometry(frame);
    field->setStyle(1);
    // The field accepts whole pixels from 1 to kMaximumSide.
    field->setMinIntValue(1);
    field->setMaxIntValue(kMaximumSide);
    describe(field, key);
    return field;
}

} // namespace

void PaletteCropStrip::loadView()
{
    // The view is made without a parent and resized to 800 by kHeight until the main window places
    // it.
    cropToolbar_ = new QKView;
    cropToolbar_->setObjectName(QStringLiteral("cropToolbar"));
    cropToolbar_->resize(800, kHeight);
    auto* row = new QHBoxLayout(cropToolbar_);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(kSpacing);
    // Items are added to the row in call order. The stretch added before makeApplyControls pushes
    // Apply and Cancel to the right end.
    makeAngleControls(cropToolbar_);
    makeSizeControls(cropToolbar_);
    makeProportionControls(cropToolbar_);
    row->addStretch(1);
    makeApplyControls(cropToolbar_);
}

void PaletteCropStrip::makeAngleControls(QWidget* strip)
{
    // Each maker reads the row back from the strip's layout. The static_cast holds only because
    // loadView has already installed a QHBoxLayout on the strip.
    auto* row = static_cast<QHBoxLayout*>(strip->layout());
    cropAngleSlider_ = sized(new TLSlider(strip), kSliderSize);
    cropAngleSlider_->setObjectName(QStringLiteral("cropAngleSlider"));
    cropAngleSlider_->awakeFromNib();
    // The slider gets its own awakeFromNib here, and the strip's awakeFromNib sets its range
    // later.
    describe(cropAngleSlider_, QStringLiteral("CropStripAngle"));
    row->addWidget(cropAngleSlider_);
    rotationDegrees_ = sized(new QKTextView(strip), kDegreesSize);
    rotationDegrees_->setObjectName(QStringLiteral("rotationDegrees"));
    describe(rotationDegrees_, QStringLiteral("CropStripDegrees"));
    row->addWidget(rotationDegrees_);
    // slot points at the member outlet, so the loop can fill each of the four QPointer fields in
    // turn.
    struct PictureControl {
        QPointer<TLButton>* slot;
        const char* name;
        const char* picture;
        const char* tip;
    };
    const PictureControl turns[] = {
        {&rotateLeftButton_, "rotateLeftButton", "crop_rotate_left", "CropStripRotateLeft"},
        {&rotateRightButton_, "rotateRightButton", "crop_rotate_right", "CropStripRotateRight"},
        {&flipHorizontallyButton_, "flipHorizontallyButton", "crop_flip_horizontal",
         "CropStripFlipHorizontal"},
        {&flipVerticallyButton_, "flipVerticallyButton", "crop_flip_vertical",
         "CropStripFlipVertical"},
    };
    for (const PictureControl& turn : turns) {
        // The frame sits at the origin and the layout decides the button's position; only the size
        // matters.
        TLButton* button = PaletteControls::pictureButton(
            strip, QRect(QPoint(), kPictureButtonSize), QString::fromLatin1(turn.name),
            QString::fromLatin1(turn.picture));
        describe(button, QString::fromLatin1(turn.tip));
        *turn.slot = sized(button, kPictureButtonSize);
        row->addWidget(button);
    }
}

void PaletteCropStrip::makeSizeControls(QWidget* strip)
{
    auto* row = static_cast<QHBoxLayout*>(strip->layout());
    // The fields sit on the stripes that show while a proportion is locked.
    auto* group = sized(new QWidget(strip),
                        QSize(2 * kFieldSize.width() + kTimesWidth + 8, kLockSize.height() + 8));
    const int fieldY = (group->height() - kFieldSize.height()) / 2;
    // The stripes fill the whole group. They are created before the fields, so as earlier Qt
    // siblings they are drawn beneath them.
    lockOnStripes_ =
        new SkinImageView(SkinImage::named(QStringLiteral("crop_lock_stripes")), group);
    lockOnStripes_->setObjectName(QStringLiteral("lockOnStripes"));
    lockOnStripes_->setGeometry(group->rect());
    cropResolutionX_ =
        sizeField(group, QRect(QPoint(4, fieldY), kFieldSize), QStringLiteral("cropResolutionX"),
                  QStringLiteral("CropStripWidth"));
    // The x field sits at x 4, the "×" at 62 (4 + 58) and 3 px lower, and the y field at 76 (62 +
    // 14).
    PaletteControls::label(group, QRect(4 + kFieldSize.width(), fieldY + 3, kTimesWidth, 16),
                           QStringLiteral("×"));
    cropResolutionY_ =
        sizeField(group, QRect(QPoint(4 + kFieldSize.width() + kTimesWidth, fieldY), kFieldSize),
                  QStringLiteral("cropResolutionY"), QStringLiteral("CropStripHeight"));
    row->addWidget(group);
    lockButton_ = sized(new TLButton(strip), kLockSize);
    lockButton_->setObjectName(QStringLiteral("lockButton"));
    // "lock_off" is the normal image and "lock_on" the alternate image.
    lockButton_->setImage(SkinImage::named(QStringLiteral("lock_off")));
    lockButton_->setAlternateImage(SkinImage::named(QStringLiteral("lock_on")));
    lockButton_->initialize();
    describe(lockButton_, QStringLiteral("CropStripLock"));
    row->addWidget(lockButton_);
}

void PaletteCropStrip::makeProportionControls(QWidget* strip)
{
    auto* row = static_cast<QHBoxLayout*>(strip->layout());
    // Both proportion buttons start titled with the list's first entry, "Free".
    proportionsComboBox_ =
        sized(PaletteControls::textButton(strip, QRect(QPoint(), kProportionSize),
                                          QStringLiteral("proportionsComboBox"),
                                          cropProportionsArray().first()),
              kProportionSize);
    describe(proportionsComboBox_, QStringLiteral("CropStripProportionList"));
    row->addWidget(proportionsComboBox_);
    cropProportionsButton_ =
        sized(PaletteControls::textButton(strip, QRect(QPoint(), kProportionSize),
                                          QStringLiteral("cropProportionsButton"),
                                          cropProportionsArray().first()),
              kProportionSize);
    describe(cropProportionsButton_, QStringLiteral("CropStripProportions"));
    row->addWidget(cropProportionsButton_);
}

void PaletteCropStrip::makeApplyControls(QWidget* strip)
{
    auto* row = static_cast<QHBoxLayout*>(strip->layout());
    // textButton translates "Apply" and "Cancel" for the accessible name, while the title keeps
    // the key.
    applyCropButton_ = sized(PaletteControls::textButton(strip, QRect(QPoint(), kTextButtonSize),
                                                         QStringLiteral("applyCropButton"),
                                                         QStringLiteral("Apply")),
                             kTextButtonSize);
    row->addWidget(applyCropButton_);
    cancelCropButton_ = sized(PaletteControls::textButton(strip, QRect(QPoint(), kTextButtonSize),
                                                          QStringLiteral("cancelCropButton"),
                                                          QStringLiteral("Cancel")),
                              kTextButtonSize);
    row->addWidget(cancelCropButton_);
}
