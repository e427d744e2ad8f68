// A colour as filters take it: red, green, blue and alpha from 0 to 1, not premultiplied.
#pragma once

#include <array>

namespace ci {

struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    // The working-space pixel of this colour: components multiplied by alpha.
    std::array<float, 4> premultiplied() const
    {
        return {red * alpha, green * alpha, blue * alpha, alpha};
    }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace ci
