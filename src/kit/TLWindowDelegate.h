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
    // Where a sheet attaches (y-up rectangle; the sheet hangs from its top edge).
    virtual bool answersWillPositionSheet() const { return false; }
    virtual geo::Rect windowWillPositionSheet(QWidget* /*window*/, QWidget* /*sheet*/, const geo::Rect& rect) { return rect; }
};
