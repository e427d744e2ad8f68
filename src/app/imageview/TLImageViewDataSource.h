#pragma once
// What the crop view asks of its data source: the height of the application's bottom strip that
// overlaps it, and whether the preview pick crosshair is wanted. Without a data source the answers
// are 0 and false. Not owned.
#include "kit/DelegatePointer.h"

class TLImageViewDataSource : public KitDelegate {
public:
    virtual long appBottomContentViewHeight() { return 0; }
    virtual bool needsToShowCrosshairCursor() { return false; }
};
