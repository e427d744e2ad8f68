// The popover controller. Fades go through Animation::fade, whose completion runs only when a fade
// ends on its own; a fade-out stopped by a new showing therefore never takes the window away.
#include "kit/TLPopoverWindowController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The area a popover without a parent must stay within: the primary screen, y-up.
geo::Rect screenArea()
{
    // With no primary screen, the area is a zero rectangle.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect area = screen->availableGeometry();
    // Only the available size is used; the area's origin is placed at (0, 0).
    return {0, 0, double(area.width()), double(area.height())};
}

} // namespace

TLPopoverWindowController::TLPopoverWindowController(TLPopoverWindow* window, QObject* parent)
    : QObject(parent)
{
    // Leaving the active state, whether becoming inactive, hidden or suspended, may close the
    // popover.
    setWindow(window);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    applicationDidResignActive();
            });
}

TLPopoverWindowController::~TLPopoverWindowController()
{
    // The controller owns its window and destroys it here.
    delete window_.data();
}

void TLPopoverWindowController::setWindow(TLPopoverWindow* window)
{
    // Setting the same window again would otherwise delete it below.
    if (window == window_)
        return;
    delete window_.data();
    window_ = window;
    if (window_)
        connect(window_, &TLPopoverWindow::resignedKey, this,
                &TLPopoverWindowController::windowDidResignKey);
}

void TLPopoverWindowController::displayPopoverInWindow(QWidget* parent, geo::Point point,
                                                       bool chooseBestLocation)
{
    // Showing is ignored while the window is missing or already visible.
    if (!window_ || window_->isVisible())
        return;
    if (chooseBestLocation)
        window_->setPopoverPosition(bestPositionInWindow(parent, point));
    if (parent != nullptr)
        window_->setParent(parent);
    movePopoverToPoint(point);
    // Opacity drops to zero at once before show(), so the window never appears at full opacity
    // before it fades in.
    if (animates_)
        Animation::fade(window_, 0.0, 0.0);
    window_->show();
    window_->raise();
    if (animates_)
        Animation::fade(window_, 1.0, kFadeSeconds);
}

int TLPopoverWindowController::bestPositionInWindow(QWidget* parent, geo::Point point) const
{
    if (!window_)
        return 1;
    // Both the view area and the window area are the parent's bounds, or the primary screen
    // without a parent.
    const geo::Rect area = parent != nullptr ? geo::boundsOf(*parent) : screenArea();
    TLPopoverWindowFrame* frame = window_->popoverWindowFrame();
    // When a round corner is drawn beside the arrow, its radius is kept clear of the edge as well.
    const double allowance =
        frame != nullptr && frame->drawRoundCornerBesideArrow() ? frame->cornerRadius() : 0.0;
    return bestPosition(area, area, point, window_->frame().size, window_->arrowWidth(),
                        window_->arrowHeight(), allowance);
}

// Picks the first side whose check the popover passes, in the order 1, 2, 0, 3, falling back to 1.
// It then picks a variant when centring along that side would leave W. With V = W = (0, 0, 800,
// 600), a 200x100 popover, a = 10, arrowWidth = 20 and no allowance: P = (400, 500) gives side 1
// and returns 1, while P = (50, 500) gives 0 > -50 and 800 > 240, so it returns 11.
int TLPopoverWindowController::bestPosition(const geo::Rect& V, const geo::Rect& W, geo::Point P,
                                            geo::Size size, double arrowWidth, double a,
                                            double cornerAllowance)
{
    const double w = size.width, h = size.height;
    int side = 1;
    if (V.minY() <= P.y - h - a)
        side = 1;
    else if (P.x + w + a < V.maxX())
        side = 2;
    else if (V.minX() <= P.x - w - a)
        side = 0;
    else if (V.maxY() > P.y + h + a)
        side = 3;
    const double e = arrowWidth / 2.0 + cornerAllowance;
    if (side == 0 || side == 2) {
        if (W.minY() > P.y - h / 2 && V.maxY() > P.y + h - e)
            return side == 2 ? 6 : 4;
        if (P.y + h / 2 >= W.maxY() && P.y - h + e >= V.minY())
            return side == 2 ? 7 : 5;
        return side;
    }
    if (W.minX() > P.x - w / 2 && V.maxX() > P.x + w - e)
        return side == 1 ? 11 : 9;
    if (P.x + w / 2 >= W.maxX() && P.x - w + e >= V.minX())
        return side == 1 ? 10 : 8;
    return side;
}

void TLPopoverWindowController::movePopoverToPoint(geo::Point point)
{
    if (!window_)
        return;
    const TLPopoverWindowFrame* frame = window_->popoverWindowFrame();
    // Places the frame so that its attachment point lands on point; without a frame view, the
    // origin itself goes to point.
    const geo::Point attachment =
        frame != nullptr ? frame->attachmentPointForRect({{0, 0}, window_->frame().size})
                         : geo::Point{};
    window_->setFrameOrigin({point.x - attachment.x, point.y - attachment.y});
}

void TLPopoverWindowController::closePopover()
{
    if (!window_ || !window_->isVisible())
        return;
    if (!animates_) {
        takeAway();
        return;
    }
    // The guard keeps a fade that ends after the controller is destroyed from calling into it.
    const QPointer<TLPopoverWindowController> self(this);
    Animation::fade(window_, 0.0, kFadeSeconds, [self] {
        if (self)
            self->animationDidStop(true);
    });
}

void TLPopoverWindowController::animationDidStop(bool finished)
{
    // The window is taken away only after a completed fade that left it fully transparent.
    if (!finished || !window_ || Animation::opacity(window_) != 0.0)
        return;
    takeAway();
    // Opacity returns to full at once, so the hidden window is not left transparent.
    Animation::fade(window_, 1.0, 0.0);
}

void TLPopoverWindowController::takeAway()
{
    // The window is hidden and detached from its parent but stays owned by the controller for the
    // next showing.
    window_->hide();
    window_->setParent(nullptr);
}

void TLPopoverWindowController::windowDidResignKey()
{
    if (closesWhenPopoverResignsKey_)
        closePopover();
}

void TLPopoverWindowController::applicationDidResignActive()
{
    if (closesWhenApplicationBecomesInactive_)
        closePopover();
}
