#pragma once
// A window that decides where its sheets attach. The rectangle is y-up in the window's
// coordinates; a sheet hangs from its top edge (origin.y), centred across. A window with a custom
// title bar moves it down under the bar.
#include "platform/ui/Geometry.h"

class QWidget;

class SheetHost {
public:
    virtual ~SheetHost() = default;
    virtual geo::Rect positionSheet(QWidget* sheet, const geo::Rect& usingRect) = 0;
};
