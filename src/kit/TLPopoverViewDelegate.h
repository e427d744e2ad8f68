#pragma once
// What a list popover tells its owner. The popover never removes itself: every way out of the
// list (a choice, a click beside it, a window resize) ends in tlPopoverViewWantsRelease, after
// which the owner removes the popover and forgets it (deleting it at once is safe: the request
// arrives on a later turn of the event loop than the click that caused it).
#include "kit/DelegatePointer.h"

class TLPopoverView;

class TLPopoverViewDelegate : public KitDelegate {
public:
    // The user chose row index.
    virtual void tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index) = 0;
    // The popover should be closed now (release is always true).
    virtual void tlPopoverViewWantsRelease(TLPopoverView* popover, bool release) = 0;
    // Whether row index has a separator line at its bottom.
    virtual bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* popover, int index) = 0;
};
