#pragma once
// Told of clicks on the crop view's preview: a pick with the crosshair (a y-up point of the
// preview and its frame) and the double-click action handed over. Not owned.
#include "kit/DelegatePointer.h"
#include "platform/ui/Geometry.h"

#include <QString>

class TLImageViewPostProcessDelegate : public KitDelegate {
public:
    virtual void previewClickedAtPoint(geo::Point /*point*/, const geo::Rect& /*previewFrame*/) {}
    virtual void previewDoubleClickedWithActionString(const QString& /*action*/) {}
};
