#pragma once
// Converts the colours of an engine image between RGB (sRGB, 0-255) and CIE L*a*b*, in place.
//
// In L*a*b* form a pixel's red, green and blue fields hold L (0-100), a + 100 and b + 100. The
// white reference is (95.047, 100, 100): Z is left at 100 rather than the D65 108.883, and the
// way back uses the same reference, so a round trip returns the colours. Values are not clamped.
#include "engine/MaskedImage.h"

class ColorConvertor {
public:
    // Throws std::invalid_argument for a null image.
    explicit ColorConvertor(MaskedImagePtr image);

    // Logs the least and greatest L, a and b on standard output.
    void RGB_to_CIELab();
    void CIELab_to_RGB();

private:
    MaskedImagePtr image_;
};
