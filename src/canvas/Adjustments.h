#pragma once
// The canvas's adjustment values: thirteen global ones (adjust mode) with their three sticky
// change flags, and seventeen retouch ones that act inside the painted mask. Each starts at its
// neutral value.
struct GlobalAdjustments {
    double exposure = 0;
    double brightness = 0;
    double saturation = 1;
    double contrast = 1;
    double hue = 0;
    double blur = 0;
    double temperature = 6500;
    double tint = 1;
    double highlight = 0;
    double clarity = 0;
    double shadow = 0;
    double sharpen = 0;
    double noise = 0;
    // Once set, the stage runs for good (even back at the neutral value).
    bool exposureChanged = false;
    bool brightnessSaturationContrastChanged = false;
    bool hueChanged = false;
};

struct RetouchAdjustments {
    double brightness = 0;
    double contrast = 1;
    double saturation = 1;
    double hue = 0;
    double clarity = 0;
    double blur = 0;
    double sharpen = 0;
    double lighten = 0;
    double darken = 0;
    double exposure = 0;
    double shadow = 0;
    double temperature = 6500;
    double tint = 1;
    double highlight = 0;
    double red = 1;
    double green = 1;
    double blue = 1;
};
