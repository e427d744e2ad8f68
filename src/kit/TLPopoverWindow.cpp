// The popover window's re-layouts. The window keeps its frame in y-up coordinates of its parent
// and maps it to a Qt geometry whenever it changes or the parent changes; the caller's view always
// gets the content rectangle of the window's current size.
#include "kit/TLPopoverWindow.h"

#include "platform/ui/YFlip.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using Side = TLPopoverWindowFrame::ArrowSide;

// True when the arrow sits on the left or right side, where its space adds to the width rather
// than the height.
bool isSidePosition(int position)
{
    const Side side = TLPopoverWindowFrame::arrowSide(position);
    return side == Side::Left || side == Side::Right;
}

// Adds (sign +1) or removes (-1) the arrow's space of a position from a size.
geo::Size withArrowSpace(geo::Size size, int position, double space, double sign)
{
    // A position with no arrow side leaves the size untouched.
    if (TLPopoverWindowFrame::arrowSide(position) == Side::None)
        return size;
    if (isSidePosition(position))
        size.width += sign * space;
    else
        size.height += sign * space;
    return size;
}

} // namespace

// The window stays hidden until it is shown. The event filter is installed on the whole
// application, so the window sees presses and focus changes in every widget and can stop being
// key.
TLPopoverWindow::TLPopoverWindow(const geo::Rect& contentRect, QWidget* parent)
    : QWidget(parent), frame_(contentRect)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::ClickFocus);
    hide();
    applyFrame();
    qApp->installEventFilter(this);
}

TLPopoverWindow::~TLPopoverWindow()
{
    // qApp is null once the application object is gone, and then there is no filter left to
    // remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

// The frame view is made lazily, filling the window, and kept for the window's lifetime.
void TLPopoverWindow::ensureFrameView()
{
    if (frameView_)
        return;
    frameView_ = new TLPopoverWindowFrame(this);
    frameView_->setGeometry(rect());
    frameView_->show();
}

// Comparing with the current view first keeps the view being set from being deleted below. The
// frame is sized to fit the view but is moved to the origin, so the caller places it afterwards.
void TLPopoverWindow::setContentView(QWidget* view)
{
    if (view == popoverContentView_)
        return;
    ensureFrameView();
    // A null view counts as zero-sized content, so the frame shrinks to its borders and arrow
    // alone.
    const geo::Size viewSize{double(view ? view->width() : 0), double(view ? view->height() : 0)};
    const geo::Rect frame = frameView_->frameRectForContentRect({{0, 0}, viewSize});
    setFrame({{0, 0}, frame.size});
    // The previous content view is owned by the window and is destroyed here.
    delete popoverContentView_.data();
    popoverContentView_ = view;
    if (view == nullptr)
        return;
    view->setParent(frameView_);
    placeContentView();
    view->show();
}

geo::Rect TLPopoverWindow::contentRectForFrameRect(const geo::Rect& frame) const
{
    return frameView_ ? frameView_->contentRectForFrameRect(frame) : geo::Rect();
}

geo::Rect TLPopoverWindow::frameRectForContentRect(const geo::Rect& content) const
{
    return frameView_ ? frameView_->frameRectForContentRect(content) : geo::Rect();
}

// Like setContentView(), this resets the origin to (0, 0).
void TLPopoverWindow::setContentSize(geo::Size size)
{
    setFrame({{0, 0}, frameRectForContentRect({{0, 0}, size}).size});
}

void TLPopoverWindow::setFrame(const geo::Rect& frame)
{
    frame_ = frame;
    applyFrame();
}

void TLPopoverWindow::setFrameOrigin(geo::Point origin)
{
    setFrame({origin, frame_.size});
}

void TLPopoverWindow::applyFrame()
{
    // Without a parent, the frame's own height stands in for the parent's height in the flip.
    const double parentHeight = parentWidget() ? parentWidget()->height() : frame_.size.height;
    setGeometry(geo::YFlip(parentHeight).toQt(frame_).toRect());
    if (frameView_)
        frameView_->setGeometry(rect());
}

// The content rectangle is computed y-up within the frame and then flipped by the window's height.
void TLPopoverWindow::placeContentView()
{
    if (!popoverContentView_ || !frameView_)
        return;
    const geo::Rect content = frameView_->contentRectForFrameRect({{0, 0}, frame_.size});
    popoverContentView_->setGeometry(geo::YFlip(frame_.size.height).toQt(content).toRect());
    frameView_->update();
}

// A new parent has a different height, so the same y-up frame maps to a different Qt geometry.
void TLPopoverWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyFrame();
}

// Becoming key emits nothing; only losing key status is reported.
void TLPopoverWindow::makeKeyWindow()
{
    key_ = true;
    setFocus();
}

void TLPopoverWindow::resignKey()
{
    // Emits only when key status is lost, so repeated presses outside report once.
    if (!key_)
        return;
    key_ = false;
    emit resignedKey();
}

// The filter only observes: it always returns false, so every event still reaches its target.
// Hidden windows and non-widget objects are ignored.
bool TLPopoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // inside: the event's widget is this window or one of its descendants.
    const bool inside = widget == this || isAncestorOf(widget);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press travels up through the parents of the widget it hit: judge it by where it is.
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        // The same press reaches each parent of the widget that was hit. Testing the global
        // position against the window's rectangle gives the same answer for each of them. Presses
        // in other top-level windows are left to WindowDeactivate.
        if (rect().contains(mapFromGlobal(global).toPoint()))
            key_ = true;
        else if (widget->window() == window())
            resignKey();
        break;
    }
    // Focus arriving at any widget outside the popover ends its key status.
    case QEvent::FocusIn:
        if (!inside)
            resignKey();
        break;
    // Only the deactivation of the popover's own top-level window counts.
    case QEvent::WindowDeactivate:
        if (widget == window())
            resignKey();
        break;
    default:
        break;
    }
    return false;
}

// Forwarded properties.

void TLPopoverWindow::redrawFrame(const std::function<void(TLPopoverWindowFrame&)>& change)
{
    // Creates the frame view if needed, so these setters work before a content view is set. They
    // never change the window's geometry.
    ensureFrameView();
    change(*frameView_);
    frameView_->update();
}

// Each getter returns a zero or default value while there is no frame view.
QColor TLPopoverWindow::borderColor() const
{
    return frameView_ ? frameView_->borderColor() : QColor();
}
double TLPopoverWindow::cornerRadius() const
{
    return frameView_ ? frameView_->cornerRadius() : 0.0;
}
bool TLPopoverWindow::drawsArrow() const
{
    return frameView_ && frameView_->drawsArrow();
}
double TLPopoverWindow::arrowWidth() const
{
    return frameView_ ? frameView_->arrowWidth() : 0.0;
}
bool TLPopoverWindow::drawRoundCornerBesideArrow() const
{
    return frameView_ && frameView_->drawRoundCornerBesideArrow();
}
QBrush TLPopoverWindow::popoverBackgroundColor() const
{
    return frameView_ ? frameView_->backgroundColor() : QBrush();
}
int TLPopoverWindow::popoverPosition() const
{
    return frameView_ ? frameView_->popoverPosition() : 0;
}
double TLPopoverWindow::distance() const
{
    return frameView_ ? frameView_->distance() : 0.0;
}
double TLPopoverWindow::arrowHeight() const
{
    return frameView_ ? frameView_->arrowHeight() : 0.0;
}
double TLPopoverWindow::borderWidth() const
{
    return frameView_ ? frameView_->borderWidth() : 0.0;
}
double TLPopoverWindow::viewMargin() const
{
    return frameView_ ? frameView_->viewMargin() : 0.0;
}

void TLPopoverWindow::setBorderColor(const QColor& color)
{
    redrawFrame([&](TLPopoverWindowFrame& frame) { frame.setBorderColor(color); });
}

void TLPopoverWindow::setCornerRadius(double radius)
{
    redrawFrame([&](TLPopoverWindowFrame& frame) { frame.setCornerRadius(radius); });
}

void TLPopoverWindow::setDrawsArrow(bool draws)
{
    redrawFrame([&](TLPopoverWindowFrame& frame) { frame.setDrawsArrow(draws); });
}

void TLPopoverWindow::setArrowWidth(double width)
{
    redrawFrame([&](TLPopoverWindowFrame& frame) { frame.setArrowWidth(width); });
}

void TLPopoverWindow::setDrawRoundCornerBesideArrow(bool round)
{
    redrawFrame([&](TLPopoverWindowFrame& frame) { frame.setDrawRoundCornerBesideArrow(round); });
}

void TLPopoverWindow::setPopoverBackgroundColor(const QBrush& brush)
{
    redrawFrame([&](TLPopoverWindowFrame& frame) { frame.setBackgroundColor(brush); });
}

// Geometry properties.

void TLPopoverWindow::setPopoverPosition(int position)
{
    // Keeps the arrow tip in place. The old arrow's space is removed from the size, the position
    // changes, and the new arrow's space is added. The origin then moves by A - newA. For example,
    // a 200x120 frame at (100, 100) with top arrow space 10 becomes 210x110 for a left arrow; if A
    // = (100, 120) and newA = (0, 55), the origin becomes (200, 165).
    ensureFrameView();
    const int old = frameView_->popoverPosition();
    if (position == old)
        return;
    const geo::Rect F = frame_;
    const geo::Point A = frameView_->attachmentPointForRect({{0, 0}, F.size});
    const double space = frameView_->arrowSpace();
    geo::Size size = withArrowSpace(F.size, old, space, -1.0);
    frameView_->setPopoverPosition(position);
    size = withArrowSpace(size, position, space, +1.0);
    const geo::Point newA = frameView_->attachmentPointForRect({{0, 0}, size});
    // Key status is saved so that, after raise(), a window that was key takes focus again.
    const bool wasKey = key_;
    setFrame({F.origin.x + A.x - newA.x, F.origin.y + A.y - newA.y, size.width, size.height});
    placeContentView();
    if (isVisible()) {
        raise();
        if (wasKey)
            makeKeyWindow();
    }
}

void TLPopoverWindow::growOnArrowSide(double change, const std::function<void()>& storeValue)
{
    geo::Rect F = frame_;
    // C is captured before storeValue() runs, while it still reflects the old arrow space.
    geo::Rect C = contentRectForFrameRect({{0, 0}, F.size});
    storeValue();
    // The edge carrying the arrow stays fixed and the opposite edge moves. Example: with a bottom
    // arrow, raising the distance from 5 to 8 turns a (50, 50, 200, 100) frame into (50, 50, 200,
    // 103) and lifts the content by 3.
    switch (TLPopoverWindowFrame::arrowSide(frameView_->popoverPosition())) {
    case Side::Top:
        F.origin.y -= change;
        F.size.height += change;
        break;
    case Side::Left:
        F.size.width += change;
        C.origin.x += change;
        break;
    case Side::Bottom:
        F.size.height += change;
        C.origin.y += change;
        break;
    case Side::Right:
        F.origin.x -= change;
        F.size.width += change;
        break;
    case Side::None:
        break;
    }
    setFrame(F);
    // The content is placed from C, the old content rectangle shifted by the change, so its size
    // stays the same.
    if (popoverContentView_)
        popoverContentView_->setGeometry(geo::YFlip(F.size.height).toQt(C).toRect());
    frameView_->update();
}

void TLPopoverWindow::setDistance(double distance)
{
    ensureFrameView();
    const double change = distance - frameView_->distance();
    if (change == 0.0)
        return;
    growOnArrowSide(change, [&] { frameView_->setDistance(distance); });
}

void TLPopoverWindow::setArrowHeight(double height)
{
    ensureFrameView();
    const double change = height - frameView_->arrowHeight();
    if (change == 0.0)
        return;
    growOnArrowSide(change, [&] { frameView_->setArrowHeight(height); });
}

void TLPopoverWindow::growAround(double change)
{
    // Insetting by -change grows every side by change. The shift below then puts the arrow's edge
    // back. For example, with a left arrow and a border going from 1 to 3, (10, 10, 100, 50)
    // becomes (8, 8, 104, 54) and then (10, 8, 104, 54).
    geo::Rect F = frame_.insetBy(-change, -change);
    switch (TLPopoverWindowFrame::arrowSide(frameView_->popoverPosition())) {
    case Side::Top:
        F.origin.y -= change;
        break;
    case Side::Left:
        F.origin.x += change;
        break;
    case Side::Bottom:
        F.origin.y += change;
        break;
    case Side::Right:
        F.origin.x -= change;
        break;
    case Side::None:
        break;
    }
    setFrame(F);
    placeContentView();
}

void TLPopoverWindow::setBorderWidth(double width)
{
    ensureFrameView();
    const double change = width - frameView_->borderWidth();
    if (change == 0.0)
        return;
    // The new width is stored before growAround(), because placeContentView() reads the content
    // rectangle it produces.
    frameView_->setBorderWidth(width);
    growAround(change);
}

void TLPopoverWindow::setViewMargin(double margin)
{
    ensureFrameView();
    const double change = margin - frameView_->viewMargin();
    if (change == 0.0)
        return;
    // The margin is stored first for the same reason as the border width.
    frameView_->setViewMargin(margin);
    growAround(change);
}
