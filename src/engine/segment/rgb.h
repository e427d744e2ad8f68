#pragma once
// A colour pixel of the segmentation's input: three bytes, red, green and blue.

namespace segmentation {

struct rgb {
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

} // namespace segmentation
