// The window's own delegate, forwarding to its owner's.
#include "kit/TLWindowDelegateProxy.h"

#include <QWidget>

bool TLWindowDelegateProxy::windowShouldClose(QWidget* window)
{
    // Without a secondary delegate, the window may close.
    auto* secondary = secondary_.get();
    return secondary ? secondary->windowShouldClose(window) : true;
}

void TLWindowDelegateProxy::windowWillClose(QWidget* window)
{
    if (auto* secondary = secondary_.get())
        secondary->windowWillClose(window);
}

void TLWindowDelegateProxy::windowDidResize(QWidget* window)
{
    if (auto* secondary = secondary_.get())
        secondary->windowDidResize(window);
}

geo::Rect TLWindowDelegateProxy::windowWillPositionSheet(QWidget* window, QWidget*,
                                                         const geo::Rect& rect)
{
    geo::Rect placed = rect;
    // The given y is replaced: a 600-point window with a 69-point bar gives 531, the bar's bottom
    // edge in y-up, and a null window gives −69.
    placed.origin.y = (window ? window->height() : 0.0) - titleBarHeight_();
    return placed;
}
