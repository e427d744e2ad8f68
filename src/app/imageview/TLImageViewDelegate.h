#pragma once
// What the crop view tells the window that shows it. Every method is optional: the defaults do
// nothing and answer 0 or false, as an absent method would. The delegate is not owned; the view
// stops calling it once it is destroyed.
#include "kit/DelegatePointer.h"
#include "platform/ui/Geometry.h"

#include <QString>

class QMimeData;
class TLImageView;

class TLImageViewDelegate : public KitDelegate {
public:
    // Every change of the view's scale (view points per picture pixel).
    virtual void imageScaleDidChange(double /*scale*/, TLImageView* /*view*/) {}
    // The end of a preview swap (always true).
    virtual void compareModeIsReady(bool /*ready*/) {}
    virtual void showCropErrorWithMessage(const QString& /*message*/, const QString& /*info*/) {}
    // Whether cropping now would change the picture.
    virtual void setStateForCropButton(bool /*enabled*/) {}
    // The crop frame's size in picture pixels.
    virtual void cropResolutionWidth(unsigned /*width*/, unsigned /*height*/, TLImageView* /*view*/)
    {
    }
    // A rotation gesture ended while the crop frame was off.
    virtual void finalizeRotationGesture() {}
    // The window's current tool.
    virtual long currentMainTool() { return 0; }
    // A right click on the background, at a y-up point of the view.
    virtual void showBackgroundPopUpFromPoint(geo::Point /*point*/, TLImageView* /*view*/) {}
    // Dropped data: whether it can be read, and reading it.
    virtual bool canReadDataFromPasteboard(const QMimeData* /*data*/) { return false; }
    virtual void readDataFromPasteboard(const QMimeData* /*data*/) {}
    virtual void readDataFromPasteboardWithDraggingLocation(const QMimeData* /*data*/,
                                                            geo::Point /*location*/)
    {
    }
};
