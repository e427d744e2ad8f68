// The skinned button: set-up, state images, titles and press behaviours. Positions given by the
// design in y-up coordinates (the icon, the drop-down arrow) go through YFlip.
#include "kit/TLButton.h"

#include "kit/SkinDrawing.h"
#include "kit/SkinImageView.h"
#include "kit/TLButtonAccessible.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Alpha of the icon while the button is disabled.
constexpr double kDisabledIconAlpha = 0.5;
// Alpha of the whole drawing while Qt's own flag is off (no disabled image).
constexpr double kDisabledDrawingAlpha = 0.5;
// Distance of the drop-down arrow from the right edge, and the title's indent beside it.
constexpr double kDropDownMargin = 10.0;

// One light grey, 0.95 on each channel, behind the default and static title colours.
QColor lightGrey()
{
    return QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1.0f);
}

} // namespace

TLButton::TLButton(QWidget* parent) : QAbstractButton(parent)
{
    // Every button keeps a state; whether a click changes it is decided by nextCheckState().
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    TLButtonAccessible::install();
    // The QPointer lets the queued set-up skip a button destroyed before the main thread gets to
    // it.
    QPointer<TLButton> self(this);
    Dispatch::main().async([self] {
        if (self)
            self->initialize();
    });
}

TLButton::~TLButton() = default;

QColor TLButton::fontColor()
{
    return lightGrey();
}

QColor TLButton::buttonFontColor()
{
    // An invalid colour means unset; the first call stores the default.
    if (!buttonFontColor_.isValid())
        buttonFontColor_ = lightGrey();
    return buttonFontColor_;
}

QColor TLButton::selectedButtonFontColor()
{
    // The fallback is copied at the first call, so later changes to the title colour do not reach
    // the selected colour.
    if (!selectedButtonFontColor_.isValid())
        selectedButtonFontColor_ = buttonFontColor();
    return selectedButtonFontColor_;
}

void TLButton::initialize()
{
    if (initialized_)
        return;
    // The icon comes before the titles, since setTitle centres the title around the icon view.
    setUpIcon();
    // Re-setting the title applies the colours and drop-down indent chosen among the options; the
    // alternate title falls back to the title.
    setTitle(title());
    setAlternateTitle(alternateTitle().isEmpty() ? title() : alternateTitle());
    isEnabledInternally_ = true;
    setUpDropDownArrow();
    setUpSkin();
    initialized_ = true;
    // validateState returns early until initialized_ is set, so this first call applies the
    // pending enabled and highlight state.
    validateState();
}

void TLButton::setUpIcon()
{
    const SkinImage icon = SkinImage::named(iconImageName_);
    // A name that gives a null image means no icon; otherwise it sits at the origin at its own
    // size until centreTitleWithIcon moves it.
    if (icon.isNull())
        return;
    iconImageView_ = new SkinImageView(icon, this);
    iconImageView_->setGeometry(QRectF(QPointF(0, 0), icon.size()).toRect());
    iconImageView_->show();
}

void TLButton::setUpDropDownArrow()
{
    if (!dropDown_)
        return;
    const SkinImage arrow = SkinImage::named(QStringLiteral("dropdown_arrow"));
    const QSizeF arrowSize = arrow.size();
    // Width 120, height 24 and an 8 by 6 arrow give x 102 and y-up y ceil(9) + 1 = 10.
    const geo::Rect frame(width() - kDropDownMargin - arrowSize.width(),
                          std::ceil((height() - arrowSize.height()) / 2.0) + 1.0, arrowSize.width(),
                          arrowSize.height());
    auto* arrowView = new SkinImageView(arrow, this);
    arrowView->setObjectName(QStringLiteral("dropDownArrow"));
    arrowView->setGeometry(geo::YFlip::inside(*this).toQt(frame).toRect());
    arrowView->show();
}

void TLButton::setUpSkin()
{
    const QSizeF frameSize = size();
    // With no image and no three-part name, the default button_ parts are stretched to the frame;
    // an image already set becomes the default and enables hover.
    if (image_.isNull() && threePartImageName_.isEmpty()) {
        const auto parts =
            SkinDrawing::threeParts(QStringLiteral("button_left"), QStringLiteral("button_center"),
                                    QStringLiteral("button_right"));
        image_ = SkinDrawing::threePartImage(parts, frameSize);
        defaultImage_ = image_;
        return;
    }
    if (!image_.isNull()) {
        defaultImage_ = image_;
        // Only image-skinned buttons track the mouse for their highlighted image.
        tracksHover_ = true;
        setAttribute(Qt::WA_Hover);
        return;
    }
    setUpThreePartSkin();
}

void TLButton::setUpThreePartSkin()
{
    const QString& base = threePartImageName_;
    const auto normal = SkinDrawing::threeParts(base + "_left", base + "_center", base + "_right");
    // If any normal part is missing, image_ and defaultImage_ stay as they were.
    if (SkinDrawing::allExist(normal)) {
        image_ = SkinDrawing::threePartImage(normal, size());
        defaultImage_ = image_;
    }
    const auto on =
        SkinDrawing::threeParts(base + "_left_on", base + "_center_on", base + "_right_on");
    // The _on parts are preferred; without all three, the alternate image repeats the normal skin.
    const auto& chosen = SkinDrawing::allExist(on) ? on : normal;
    if (SkinDrawing::allExist(chosen))
        alternateImage_ = SkinDrawing::threePartImage(chosen, size());
}

void TLButton::setImage(const SkinImage& image)
{
    image_ = image;
    // After the set-up the new image is also what the button goes back to after a hover or a
    // disabled spell.
    if (initialized_)
        defaultImage_ = image;
    update();
}

void TLButton::setAlternateImage(const SkinImage& image)
{
    alternateImage_ = image;
    update();
}

void TLButton::setTitle(const QString& key)
{
    // Colour and indent are set on the cell before the title itself.
    cell_.titleColor = buttonFontColor();
    cell_.leftIndentOverride = dropDown_ ? kDropDownMargin : -1.0;
    cell_.setTitle(key);
    centreTitleWithIcon();
    updateGeometry();
    update();
}

void TLButton::setAlternateTitle(const QString& key)
{
    cell_.alternateTitleColor = selectedButtonFontColor();
    cell_.leftIndentOverride = dropDown_ ? kDropDownMargin : -1.0;
    cell_.setAlternateTitle(key);
    update();
}

void TLButton::centreTitleWithIcon()
{
    if (!iconImageView_ || cell_.attributedTitle().isEmpty() || dropDown_ ||
        !(cell_.alignment & Qt::AlignHCenter))
        return;
    const double frameWidth = width();
    const double frameHeight = height();
    const double textWidth = cell_.attributedTitle().widthForHeight(frameHeight);
    const QSizeF iconSize = iconImageView_->image().size();
    const double halfIcon = std::floor(iconSize.width() / 2.0);
    const double offset = cell_.horizontalOffset;
    // Frame 120 wide and 24 high, text 40, a 16-point icon, offsets 0: icon x = ceil(60 - 20 - 8)
    // + 1 = 33, y-up y = round(12 - 8) - 2 = 2.
    const geo::Rect iconFrame(
        std::ceil(offset + frameWidth / 2.0 - textWidth / 2.0 - halfIcon) + 1.0,
        std::round(frameHeight / 2.0 - iconSize.height() / 2.0 - cell_.baselineOffset) - 2.0,
        iconSize.width(), iconSize.height());
    iconImageView_->setGeometry(geo::YFlip::inside(*this).toQt(iconFrame).toRect());
    StyledText title = cell_.attributedTitle();
    title.alignment = Qt::AlignLeft;
    // With the same numbers the indent is 8 + 0 + 40 + 2 = 50, so the left-aligned title starts
    // one point past the icon's right edge at 49.
    title.firstLineIndent = halfIcon + offset + std::round((frameWidth - textWidth) / 2.0) + 2.0;
    title.underline = false;
    cell_.setAttributedTitle(title);
}

void TLButton::setState(int state)
{
    // Any non-zero state counts as on.
    setChecked(state != 0);
    redrawingHack();
}

void TLButton::announceEnabledChange()
{
    // Qt announces the checked state itself; the own enabled flag is this class's.
    if (!QAccessible::isActive())
        return;
    QAccessible::State changes;
    // Only the disabled bit is flagged as changed.
    changes.disabled = true;
    QAccessibleStateChangeEvent event(this, changes);
    QAccessible::updateAccessibility(&event);
}

void TLButton::nextCheckState()
{
    // Replaces Qt's toggle on click: a MomentaryPush button keeps its state, only Toggle flips it.
    if (buttonType_ == ButtonType::Toggle)
        setChecked(!isChecked());
}

void TLButton::setEnabled(bool enabled)
{
    if (enabled == isEnabledInternally_)
        return;
    // The highlight is dropped so re-enabling shows the default image rather than the highlighted
    // one.
    isHighlighted_ = false;
    isEnabledInternally_ = enabled;
    validateState();
    announceEnabledChange();
}

void TLButton::superSetEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
}

void TLButton::highlightOnMouse(bool highlighted)
{
    if (!isEnabledInternally_ || highlighted == isHighlighted_)
        return;
    isHighlighted_ = highlighted;
    validateState();
}

void TLButton::validateState()
{
    if (!initialized_)
        return;
    if (isEnabledInternally_) {
        if (iconImageView_)
            iconImageView_->setAlphaValue(1.0);
        superSetEnabled(true);
        if (Animation::opacity(this) < 1.0)
            Animation::fade(this, 1.0, 0.0);
        if (isHighlighted_) {
            const SkinImage highlighted = SkinImage::named(highlightedImageName_);
            // A missing highlighted image drops the flag, leaving image_ as it is; the next enter
            // looks again.
            if (highlighted.isNull())
                isHighlighted_ = false;
            else
                image_ = highlighted;
        } else {
            image_ = defaultImage_;
        }
    } else {
        if (iconImageView_)
            iconImageView_->setAlphaValue(kDisabledIconAlpha);
        const SkinImage disabled = SkinImage::named(disabledImageName_);
        // With a disabled image Qt's flag stays on and the mouse handlers swallow clicks; without
        // one Qt's flag goes off and paintEvent halves the opacity.
        if (disabled.isNull())
            superSetEnabled(false);
        else
            image_ = disabled;
    }
    redrawingHack();
}

void TLButton::redrawingHack()
{
    update();
}

QSize TLButton::sizeHint() const
{
    const QSizeF text =
        cell_.attributedTitle().sizeForWidth(StyledText::kUnlimited, StyledText::kUnlimited);
    // A 50.2-point title gives max(60, 51 + 24) = 75 by 24.
    return QSize(std::max(60, int(std::ceil(text.width())) + 24), 24);
}

void TLButton::drawImage(QPainter& painter, const SkinImage& image) const
{
    if (image.isNull())
        return;
    // Images made by the button for its own frame fill it; named images keep their size, centred.
    if (image.name().isEmpty()) {
        image.draw(painter, rect());
        return;
    }
    QSizeF imageSize = image.size();
    // Only oversized images shrink, keeping aspect: 40 by 20 in a 30 by 30 button becomes 30 by 15
    // at (0, 7.5).
    if (imageSize.width() > width() || imageSize.height() > height())
        imageSize.scale(size(), Qt::KeepAspectRatio);
    const QPointF origin((width() - imageSize.width()) / 2.0,
                         (height() - imageSize.height()) / 2.0);
    image.draw(painter, QRectF(origin, imageSize));
}

void TLButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!QWidget::isEnabled())
        painter.setOpacity(kDisabledDrawingAlpha);
    const bool on = isChecked() || isDown();
    // A pressed button shows the alternate too, but not while disabled, so a disabled image is
    // never replaced.
    const bool showsAlternate = on && !alternateImage_.isNull() && isEnabledInternally_;
    drawImage(painter, showsAlternate ? alternateImage_ : image_);
    // The title follows the checked state only, not the press.
    cell_.drawTitle(painter, rect(), isChecked());
}

void TLButton::mousePressEvent(QMouseEvent* event)
{
    // A disabled button accepts the press so it neither reaches the parent nor clicks.
    if (!isEnabledInternally_) {
        event->accept();
        return;
    }
    // Momentary style: on and pressed while held, turned off again on release.
    if (hasMomentaryStyle_) {
        setState(1);
        setDown(true);
        event->accept();
        return;
    }
    // Each press flips the state and emits clicked at once, whatever the button type; the release
    // is swallowed below.
    if (momentaryAction_) {
        setState(isChecked() ? 0 : 1);
        emit clicked(isChecked());
        event->accept();
        return;
    }
    highlightOnMouse(false);
    QAbstractButton::mousePressEvent(event);
}

void TLButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabledInternally_ || momentaryAction_) {
        event->accept();
        return;
    }
    if (hasMomentaryStyle_ && isChecked()) {
        setState(0);
        setDown(false);
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void TLButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (tracksHover_)
        highlightOnMouse(true);
}

void TLButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (tracksHover_)
        highlightOnMouse(false);
}
