#pragma once
// The tool palette as the painter set-up drives it: besides what the canvas asks, the painter
// sends the palette's brushes to the canvas once the column is laid out, lets it adapt to a
// host application, re-activates the clone stamp on every entry to the painter and tells it the
// crop view that shows the picture while the painter is left.
#include "canvas/CanvasPalette.h"

class TLImageView;

class PainterPalette : public CanvasPalette {
public:
    // Sends the brush of the current tab and tool to the delegate.
    virtual void validateAllBrushes() = 0;
    // The clone stamp, when it was the chosen tool, becomes the canvas's tool again.
    virtual void activateCloneIfNeaded() = 0;
    // Adapts the palette to running inside a host application's plug-in.
    virtual void customizeAsPhotoshopPlugin() = 0;
    // The crop view that shows the picture while the painter is left.
    virtual void setImageView(TLImageView* imageView) = 0;
};
