// The palette's separator line.
#include "kit/TLDrawingToolbarLineView.h"

TLDrawingToolbarLineView::TLDrawingToolbarLineView(QWidget* parent) : QKView(parent)
{
    // Fully opaque, so the line hides whatever lies behind it.
    setBackgroundColor(QColor::fromRgbF(0.18f, 0.18f, 0.18f, 1.0f));
}
