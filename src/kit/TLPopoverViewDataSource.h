#pragma once
// What a list popover shows: row titles and sizes, the current choice and the font. Held without
// ownership by the popover, which asks once, when it shows its list.
#include "kit/DelegatePointer.h"

#include <QFont>
#include <QStringList>

class TLPopoverViewDataSource : public KitDelegate {
public:
    // Row height and list width, in points.
    virtual int tlPopoverViewTableCellHeight() = 0;
    virtual int tlPopoverViewTableViewWidth() = 0;
    // One title per row, in display order.
    virtual QStringList tlPopoverViewTableViewCellsArray() = 0;
    // Index of the current choice (the checked row).
    virtual int tlPopoverViewSelectedCellIndex() = 0;
    // The most height the list may take before it scrolls, in points.
    virtual int tlPopoverViewMaxPopoverHeight() = 0;
    virtual QFont tlPopoverViewFont() = 0;
};
