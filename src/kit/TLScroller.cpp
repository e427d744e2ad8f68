// The skinned scroller. Knob geometry: its length is the visible share of the slot (page step
// over range plus page step), at least kMinimumKnobLength; its start moves linearly with the value.
#include "kit/TLScroller.h"

#include "kit/SkinDrawing.h"
#include "kit/SkinImageView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TLScroller::TLScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    // Only the thickness across the bar is fixed; the length stays free for layouts.
    if (orientation == Qt::Horizontal)
        setFixedHeight(static_cast<int>(kThickness));
    else
        setFixedWidth(static_cast<int>(kThickness));
    backdrop_ = new SkinImageView(SkinImage::named(QStringLiteral("scroll_back")), this);
    // This sizes the backdrop and sets its visibility before the first resize or enable change.
    updateBackdrop();
}

QSize TLScroller::sizeHint() const
{
    const int thickness = static_cast<int>(kThickness);
    return orientation() == Qt::Horizontal ? QSize(100, thickness) : QSize(thickness, 100);
}

QSize TLScroller::minimumSizeHint() const
{
    const int thickness = static_cast<int>(kThickness);
    const int length = static_cast<int>(kMinimumKnobLength);
    // The minimum length is the smallest knob, so a knob always fits in the slot.
    return orientation() == Qt::Horizontal ? QSize(length, thickness) : QSize(thickness, length);
}

QRectF TLScroller::knobSlotRect() const
{
    return rect();
}

QRectF TLScroller::knobRect() const
{
    const double range = double(maximum()) - double(minimum());
    // The knob is empty when there is no range or the bar is disabled. drawKnob and
    // mousePressEvent then do nothing with it.
    if (range <= 0.0 || !isEnabled())
        return {};
    const QRectF slot = knobSlotRect();
    const double slotLength = isHorizontal() ? slot.width() : slot.height();
    // For example, min 0, max 900, page 100 and a 200-point slot give a share of 100/1000 = 0.1
    // and a knob length of 20. At sliderPosition 450 the start is round(180 × 450/900) = 90.
    const double visibleShare = double(pageStep()) / (range + double(pageStep()));
    const double knobLength =
        std::min(slotLength, std::max(kMinimumKnobLength, std::round(slotLength * visibleShare)));
    const double start =
        std::round((slotLength - knobLength) * (double(sliderPosition()) - minimum()) / range);
    if (isHorizontal())
        return {slot.left() + start, slot.top(), knobLength, slot.height()};
    return {slot.left(), slot.top() + start, slot.width(), knobLength};
}

void TLScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawKnobSlot(painter);
    drawKnob(painter);
}

void TLScroller::drawKnobSlot(QPainter& painter)
{
    drawKnobSlotInRect(painter, knobSlotRect(), false);
}

void TLScroller::drawKnobSlotInRect(QPainter& painter, const QRectF& rect, bool /*highlight*/)
{
    // The backdrop's visibility follows the enabled state through changeEvent.
    const bool horizontal = isHorizontal();
    const QString suffix = horizontal ? QString() : QStringLiteral("_vert");
    const auto parts = SkinDrawing::threeParts(
        "scroll_bar_left" + suffix, "scroll_bar_center" + suffix, "scroll_bar_right" + suffix);
    SkinDrawing::drawThreePart(painter, rect, parts, horizontal ? Qt::Horizontal : Qt::Vertical);
}

void TLScroller::drawKnob(QPainter& painter)
{
    const QRectF knob = knobRect();
    if (knob.isEmpty())
        return;
    const bool horizontal = isHorizontal();
    // Inset by one point across the bar.
    const QRectF inset = horizontal ? knob.adjusted(0, 1, 0, -1) : knob.adjusted(1, 0, -1, 0);
    const QString suffix = horizontal ? QString() : QStringLiteral("_vert");
    const auto parts = SkinDrawing::threeParts(
        "scroll_btn_left" + suffix, "scroll_btn_center" + suffix, "scroll_btn_right" + suffix);
    SkinDrawing::drawThreePart(painter, inset, parts, horizontal ? Qt::Horizontal : Qt::Vertical);
}

void TLScroller::updateBackdrop()
{
    backdrop_->setGeometry(rect());
    backdrop_->setVisible(!isEnabled());
    // Lowering keeps the backdrop beneath any sibling child widgets of the bar.
    backdrop_->lower();
}

void TLScroller::resizeEvent(QResizeEvent* event)
{
    QScrollBar::resizeEvent(event);
    updateBackdrop();
}

void TLScroller::changeEvent(QEvent* event)
{
    QScrollBar::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateBackdrop();
}

double TLScroller::alongBar(QPointF point) const
{
    return isHorizontal() ? point.x() : point.y();
}

int TLScroller::valueForKnobStart(double knobStart) const
{
    const QRectF knob = knobRect();
    // The whole bar is the slot, so its length matches knobRect's slotLength.
    const double slotLength = isHorizontal() ? width() : height();
    const double knobLength = isHorizontal() ? knob.width() : knob.height();
    const double travel = slotLength - knobLength;
    // There is no travel when the knob fills the slot, so the value stays at the minimum.
    if (travel <= 0.0)
        return minimum();
    // This is knobRect's start formula run backwards, clamped so a drag past either end pins the
    // value. For example, with a travel of 180 and a start of 90, the fraction is 0.5 and the
    // value is 450 of 900.
    const double fraction = std::clamp(knobStart / travel, 0.0, 1.0);
    return minimum() + static_cast<int>(std::lround(fraction * (double(maximum()) - minimum())));
}

void TLScroller::mousePressEvent(QMouseEvent* event)
{
    const QRectF knob = knobRect();
    if (event->button() != Qt::LeftButton || knob.isEmpty()) {
        // An ignored press propagates to the parent widget.
        event->ignore();
        return;
    }
    const QPointF point = event->position();
    if (knob.contains(point)) {
        // The offset of the grab within the knob keeps the knob from jumping under the pointer.
        // Moves subtract it again.
        dragOffset_ = alongBar(point) - alongBar(knob.topLeft());
        setSliderDown(true);
    } else {
        const bool beforeKnob = alongBar(point) < alongBar(knob.topLeft());
        // A press on the slot pages by one page step towards the pointer and starts no drag.
        triggerAction(beforeKnob ? SliderPageStepSub : SliderPageStepAdd);
    }
    event->accept();
}

void TLScroller::mouseMoveEvent(QMouseEvent* event)
{
    // Only a knob press sets a non-negative offset, so moves without a drag are passed on.
    if (dragOffset_ < 0.0) {
        event->ignore();
        return;
    }
    setSliderPosition(valueForKnobStart(alongBar(event->position()) - dragOffset_));
    event->accept();
}

void TLScroller::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragOffset_ >= 0.0) {
        // The offset returns to its no-drag sentinel before the slider's pressed state ends.
        dragOffset_ = -1.0;
        setSliderDown(false);
    }
    event->accept();
}
