#pragma once
// The delegate a TLWindow gives itself: it passes every message on to the delegate the window's
// owner set (the secondary delegate), and answers the sheet position itself, so that sheets come
// out under the custom title bar.
#include "kit/TLWindowDelegate.h"

#include <functional>

class TLWindowDelegateProxy : public TLWindowDelegate {
public:
    // titleBarHeight: the window's current title bar height.
    explicit TLWindowDelegateProxy(std::function<double()> titleBarHeight)
        : titleBarHeight_(std::move(titleBarHeight))
    {
    }

    TLWindowDelegate* secondaryDelegate() const { return secondary_.get(); }
    void setSecondaryDelegate(TLWindowDelegate* delegate) { secondary_ = delegate; }

    bool windowShouldClose(QWidget* window) override;
    void windowWillClose(QWidget* window) override;
    void windowDidResize(QWidget* window) override;
    bool answersWillPositionSheet() const override { return true; }
    // The rectangle with its y at the window's height less the title bar height.
    geo::Rect windowWillPositionSheet(QWidget* window, QWidget* sheet,
                                      const geo::Rect& rect) override;

private:
    std::function<double()> titleBarHeight_;
    DelegatePointer<TLWindowDelegate> secondary_;
};
