// A flat image: the colour of a one-pixel image (the mean of "CIAreaAverage") over a whole
// extent. The pixel is computed once, the first time a render needs it, and every row is then
// filled with it, which costs far less than scaling the one pixel up bilinearly, and leaves no
// fade at the border.
#pragma once

#include "platform/ci/Image.h"
#include "platform/ci/detail/Node.h"

#include <array>
#include <mutex>

class StretchedPixelNode final : public ci::detail::Node {
public:
    // onePixel's bottom-left pixel over extent; null for a null image.
    static ci::Image stretchedOver(const ci::Image& onePixel, const ci::Rect& extent);

    StretchedPixelNode(ci::Image onePixel, const ci::Rect& extent);

    void readRow(int x, int y, int count, float* out) const override;

private:
    ci::Image onePixel_;
    mutable std::once_flag computed_;
    mutable std::array<float, 4> pixel_{};
};
