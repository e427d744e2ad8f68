#pragma once
// What a TLWindow tells its delegate (the window's owner); every method is optional.
#include "kit/DelegatePointer.h"
#include "platform/ui/Geometry.h"

class QWidget;

class TLWindowDelegate : public KitDelegate {
public:
    // false keeps the window open.
    virtual bool windowShouldClose(QWidget* /*window*/) { return true; }
    virtual void windowWillClose(QWidget* /*window*/) {}
    virtual void windowDidResize(QWidget* /*window*/) {}
    // Full screen and minimising, whoever asked for them (the program or the window manager):
    // "will" as the window's state changes, "did" once the window has its new size.
    virtual void windowWillEnterFullScreen(QWidget* /*window*/) {}
    virtual void windowDidEnterFullScreen(QWidget* /*window*/) {}
    virtual void windowWillExitFullScreen(QWidget* /*window*/) {}
    virtual void windowDidExitFullScreen(QWidget* /*window*/) {}
    virtual void windowDidMiniaturize(QWidget* /*window*/) {}
    virtual void windowDidDeminiaturize(QWidget* /*window*/) {}
    // Where a sheet attaches (y-up rectangle; the sheet hangs from its top edge).
    virtual bool answersWillPositionSheet() const { return false; }
    virtual geo::Rect windowWillPositionSheet(QWidget* /*window*/, QWidget* /*sheet*/,
                                              const geo::Rect& rect)
    {
        return rect;
    }
};
