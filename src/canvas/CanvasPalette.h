#pragma once
// What the canvas asks of the tool palette (the palette itself lives with the main window).
#include "kit/services/PaletteServices.h"

#include <QString>

class CanvasPalette : public PaletteServices {
public:
    // The selected erase method's name followed by the precision tag ("velmar1"), the bare name
    // without a precision, empty when no method button is on.
    virtual QString selectedMethodName() const = 0;
    // Selects again the erase method button remembered when the erase started.
    virtual void setSelectedButton() = 0;
    // Hands the selected precision on to the canvas again (through the main window).
    virtual void setEraseQuality() = 0;
    // Resets the adjustment sliders and sends their defaults to the canvas.
    virtual void resetButtonClick() = 0;
    // Sets the brush slider (view points) when the value lies within its range.
    virtual void setBrushSize(double size) = 0;
};
