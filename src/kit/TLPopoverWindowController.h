#pragma once
// Shows an attached popover window at a point of a parent window: optionally picking the arrow
// position that fits, attaching it over the parent, fading it in and out, and closing it when it
// stops being key or the application becomes inactive (each when asked for).
//
// Points are y-up in the parent window's coordinates. Since the popover is drawn inside its parent,
// the parent's area is the "screen" it must fit on.
#include "kit/TLPopoverWindow.h"
#include "platform/ui/Geometry.h"

#include <QObject>
#include <QPointer>

class TLPopoverWindowController : public QObject {
    Q_OBJECT
public:
    // Length of the fades, in seconds.
    static constexpr double kFadeSeconds = 0.25;

    // Takes the window (which may be null until set by setWindow).
    explicit TLPopoverWindowController(TLPopoverWindow* window = nullptr,
                                       QObject* parent = nullptr);
    ~TLPopoverWindowController() override;

    TLPopoverWindow* popoverWindow() const { return window_; }
    // Takes a window loaded later (replacing and deleting any earlier one).
    void setWindow(TLPopoverWindow* window);

    bool closesWhenPopoverResignsKey() const { return closesWhenPopoverResignsKey_; }
    void setClosesWhenPopoverResignsKey(bool closes) { closesWhenPopoverResignsKey_ = closes; }
    bool closesWhenApplicationBecomesInactive() const
    {
        return closesWhenApplicationBecomesInactive_;
    }
    void setClosesWhenApplicationBecomesInactive(bool closes)
    {
        closesWhenApplicationBecomesInactive_ = closes;
    }
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }

    // Shows the popover with its arrow's tip on point of parent; nothing when already visible.
    void displayPopoverInWindow(QWidget* parent, geo::Point point, bool chooseBestLocation = false);
    // The arrow position that fits the popover at point of parent (nullptr: a screen-sized area).
    int bestPositionInWindow(QWidget* parent, geo::Point point) const;
    // Moves the popover so that its arrow's tip lies on point.
    void movePopoverToPoint(geo::Point point);
    // Fades the popover out (or takes it away at once without animation); nothing when hidden.
    void closePopover();

    void animationDidStop(bool finished);
    void windowDidResignKey();
    void applicationDidResignActive();

    // The position that fits: visible is the area to stay within, window the parent's frame, point
    // the arrow's tip, size the popover's frame size; arrowWidth and arrowHeight of the popover,
    // cornerAllowance the corner radius when the corner beside the arrow is rounded (else 0).
    static int bestPosition(const geo::Rect& visible, const geo::Rect& window, geo::Point point,
                            geo::Size size, double arrowWidth, double arrowHeight,
                            double cornerAllowance);

private:
    void takeAway();

    QPointer<TLPopoverWindow> window_;
    bool closesWhenPopoverResignsKey_ = false;
    bool closesWhenApplicationBecomesInactive_ = false;
    bool animates_ = true;
};
