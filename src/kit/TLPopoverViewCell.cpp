// The list popover's row. Child views are placed by the design's y-up frames within the row and
// let the mouse through to the popover, which does all tracking.
#include "kit/TLPopoverViewCell.h"

#include "kit/SkinImageView.h"
#include "platform/ui/YFlip.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {
// Size of the check image, its distance from the left and its lift above the title's frame.
constexpr double kCheckSize = 11.0;
constexpr double kCheckX = 5.0;
constexpr double kCheckLift = 1.0;
// Height of the bottom separator, in points.
constexpr double kSeparatorHeight = 2.0;

// Presses and moves pass through the widget to whatever lies beneath it, so the popover below the
// row receives them.
void letMouseThrough(QWidget& widget)
{
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

// An opaque dark grey, used for the row's background at construction and again by deselect().
QColor TLPopoverViewCell::listGrey()
{
    return QColor::fromRgbF(0.19f, 0.19f, 0.19f, 1.0f);
}

QColor TLPopoverViewCell::highlightOrange()
{
    return QColor::fromRgbF(1.0f, 0.73f, 0.12f, 1.0f);
}

// Builds the children in their stacking order: the background first, then the title, the check
// image and the separator above it.
TLPopoverViewCell::TLPopoverViewCell(const QString& title, const QFont& font, QSize size,
                                     QWidget* parent)
    : QWidget(parent), title_(title), font_(font)
{
    letMouseThrough(*this);
    resize(size);
    backgroundView_ = new QKView(this);
    letMouseThrough(*backgroundView_);
    backgroundView_->setBackgroundColor(listGrey());
    titleField_ = new QLabel(this);
    letMouseThrough(*titleField_);
    titleField_->setAttribute(Qt::WA_TranslucentBackground);
    titleField_->setFont(font_);
    titleField_->setIndent(static_cast<int>(kTitleIndent));
    titleField_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    checkImageView_ = new SkinImageView(this);
    bottomSeparator_ = new QKView(this);
    letMouseThrough(*bottomSeparator_);
    // A new row starts unselected, so its title is white; this also sets the elided text for the
    // current width.
    showTitle(Qt::white);
    // Lays out the children right away, because the resize() above ran before they existed; the
    // handler ignores its argument, so null is accepted.
    resizeEvent(nullptr);
}

void TLPopoverViewCell::resizeEvent(QResizeEvent*)
{
    const double W = width();
    const double H = height();
    // t is the font's line height, truncated to whole points; y centres that line in the row. For
    // a 20-point row with t = 15, y = trunc(2.5) = 2, so the title spans 2 to 17, y-up.
    const double t = std::trunc(QFontMetricsF(font_).height());
    const double y = std::trunc((H - t) / 2.0);
    // Converts the row's y-up rectangles into Qt's y-down ones, using the row's own height.
    const geo::YFlip flip(H);
    backgroundView_->setGeometry(rect());
    titleField_->setGeometry(flip.toQt(geo::Rect(0, y, W, t)).toRect());
    // The mark keeps its own size, centred on the title's line.
    const double checkY = y + kCheckLift + std::round((t - kCheckSize) / 2.0);
    checkImageView_->setGeometry(
        flip.toQt(geo::Rect(kCheckX, checkY, kCheckSize, kCheckSize)).toRect());
    // At y-up 0, the separator covers the row's bottom 2 points.
    bottomSeparator_->setGeometry(flip.toQt(geo::Rect(0, 0, W, kSeparatorHeight)).toRect());
    // The width may have changed, so the title is elided again, keeping the colour that matches
    // the selection state.
    showTitle(selected_ ? Qt::black : Qt::white);
}

void TLPopoverViewCell::showTitle(const QColor& color)
{
    // The width left of the indent is clamped at zero, so a row narrower than 20 points never
    // passes a negative width.
    const double available = std::max(0.0, width() - kTitleIndent);
    titleField_->setText(QFontMetricsF(font_).elidedText(title_, Qt::ElideRight, available));
    QPalette palette = titleField_->palette();
    palette.setColor(QPalette::WindowText, color);
    titleField_->setPalette(palette);
}

void TLPopoverViewCell::showCheckImage()
{
    // An unchecked row shows an empty image, which is why checkImageName() is empty for it.
    if (!checked_) {
        checkImageView_->setImage(SkinImage());
        return;
    }
    // The image is picked by selected_, so select() and deselect() must set that flag before they
    // call this.
    checkImageView_->setImage(
        SkinImage::named(selected_ ? QStringLiteral("check_y") : QStringLiteral("check_b")));
}

QString TLPopoverViewCell::checkImageName() const
{
    return checkImageView_->image().name();
}

void TLPopoverViewCell::select()
{
    // The flag is set first because showCheckImage() reads it.
    selected_ = true;
    showCheckImage();
    showTitle(Qt::black);
    backgroundView_->setBackgroundColor(highlightOrange());
}

void TLPopoverViewCell::deselect()
{
    selected_ = false;
    showCheckImage();
    showTitle(Qt::white);
    backgroundView_->setBackgroundColor(listGrey());
}

void TLPopoverViewCell::setChecked(bool checked)
{
    // An unchanged flag skips reloading the image.
    if (checked == checked_)
        return;
    checked_ = checked;
    showCheckImage();
}

std::unique_ptr<TLPopoverViewCell> TLPopoverViewCell::copy() const
{
    // The copy has no parent, and it starts unchecked and unselected whatever this row's state is;
    // the caller owns it.
    return std::make_unique<TLPopoverViewCell>(title_, font_, size());
}
