// Window buttons. Images by type: "close"/"close_on", "mini"/"mini_on", "full"/"full_on".
#include "kit/TLWindowButton.h"

#include <QPainter>

#include <array>

namespace {
const std::array<const char*, 3> kNormalImages = {"close", "mini", "full"};
const std::array<const char*, 3> kHoverImages = {"close_on", "mini_on", "full_on"};
} // namespace

// Types 0 to 2 pick their names from the tables above; a larger type leaves both images empty.
TLWindowButton::TLWindowButton(unsigned type, QWidget* parent)
    : QAbstractButton(parent), buttonType_(type)
{
    setFixedSize(kSize, kSize);
    // NoFocus keeps a click from taking keyboard focus away from the window's controls.
    setFocusPolicy(Qt::NoFocus);
    if (type < kNormalImages.size()) {
        buttonImage_ = SkinImage::named(QString::fromLatin1(kNormalImages[type]));
        buttonAlternateImage_ = SkinImage::named(QString::fromLatin1(kHoverImages[type]));
    }
    // Called from the constructor, this runs TLWindowButton's own validateImage, never a subclass
    // override.
    validateImage();
}

void TLWindowButton::setIsAlternateState(bool alternate)
{
    if (alternate == isAlternateState_)
        return;
    isAlternateState_ = alternate;
    validateImage();
}

void TLWindowButton::validateImage()
{
    setShownImage(isAlternateState_ ? buttonAlternateImage_ : buttonImage_);
}

void TLWindowButton::setShownImage(const SkinImage& image)
{
    shownImage_ = image;
    update();
}

void TLWindowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Passes 0.8 while the button is held down and 1.0 otherwise.
    shownImage_.draw(painter, rect(), isDown() ? 0.8 : 1.0);
}
