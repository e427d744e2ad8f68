#pragma once
// The attached popover window: any content view wrapped in a TLPopoverWindowFrame, shown as an
// overlay inside its parent window (so it needs no window manager and works offscreen). Changing
// a geometry property (arrow position, distance, arrow height, border width, margin) re-lays out
// content, frame and arrow so that the arrow's tip stays where it was.
//
// The window's frame is y-up in its parent's coordinates (origin bottom left), as the popover's
// "screen" is its parent window. The window is key after a click into it or makeKeyWindow(); it
// stops being key, reporting resignedKey(), when the user clicks elsewhere in the parent window,
// the focus moves out of it, or the parent window is deactivated.
#include "kit/TLPopoverWindowFrame.h"
#include "platform/ui/Geometry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TLPopoverWindow : public QWidget {
    Q_OBJECT
public:
    // contentRect: the window's frame to start with (the content view sets the real one).
    explicit TLPopoverWindow(const geo::Rect& contentRect = {}, QWidget* parent = nullptr);
    ~TLPopoverWindow() override;

    // The caller's view, which the window owns from here on; the same view changes nothing.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return popoverContentView_; }
    // The frame view; nullptr before a content view was set.
    TLPopoverWindowFrame* popoverWindowFrame() const { return frameView_; }

    // The frame view's conversions; zero rectangles while there is no frame view.
    geo::Rect contentRectForFrameRect(const geo::Rect& frame) const;
    geo::Rect frameRectForContentRect(const geo::Rect& content) const;
    // Makes the frame fit content of that size, at the origin.
    void setContentSize(geo::Size size);

    // The window's frame, y-up in the parent (or in itself while it has no parent).
    geo::Rect frame() const { return frame_; }
    void setFrame(const geo::Rect& frame);
    void setFrameOrigin(geo::Point origin);

    bool canBecomeKeyWindow() const { return true; }
    bool canBecomeMainWindow() const { return false; }
    bool isKeyWindow() const { return key_; }
    void makeKeyWindow();

    // Forwarded to the frame view, which redraws.
    QColor borderColor() const;
    void setBorderColor(const QColor& color);
    double cornerRadius() const;
    void setCornerRadius(double radius);
    bool drawsArrow() const;
    void setDrawsArrow(bool draws);
    double arrowWidth() const;
    void setArrowWidth(double width);
    bool drawRoundCornerBesideArrow() const;
    void setDrawRoundCornerBesideArrow(bool round);
    QBrush popoverBackgroundColor() const;
    void setPopoverBackgroundColor(const QBrush& brush);

    // Geometry properties: setting one re-lays out the window around the arrow's tip.
    int popoverPosition() const;
    void setPopoverPosition(int position);
    double distance() const;
    void setDistance(double distance);
    double arrowHeight() const;
    void setArrowHeight(double height);
    double borderWidth() const;
    void setBorderWidth(double width);
    double viewMargin() const;
    void setViewMargin(double margin);

signals:
    void resignedKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ensureFrameView();
    // Changes a drawing property of the frame view, which then redraws.
    void redrawFrame(const std::function<void(TLPopoverWindowFrame&)>& change);
    void applyFrame();
    void placeContentView();
    void resignKey();
    // Grows the frame by the change of arrow space (distance or arrow height) on the arrow's side;
    // storeValue stores the new value once the old content rectangle is known.
    void growOnArrowSide(double change, const std::function<void()>& storeValue);
    // Grows the frame by change on every side and shifts it back on the arrow's side.
    void growAround(double change);

    geo::Rect frame_;
    QPointer<TLPopoverWindowFrame> frameView_;
    QPointer<QWidget> popoverContentView_;
    bool key_ = false;
};
