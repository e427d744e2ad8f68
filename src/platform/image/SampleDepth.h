// The depths a picture's samples come in, as C++ types: 8 bits (std::uint8_t), 16 bits
// (std::uint16_t) and 32-bit float. Work on samples is written once as a template and handed the
// type here, instead of a switch on the depth wherever samples are read or written.
//
//   const float alpha = SampleDepth::visit(picture.bitsPerComponent(), [&](auto sample) {
//       using Sample = decltype(sample);
//       return float(picture.row<Sample>(y)[4 * x + 3]);
//   });
#pragma once

#include <cstdint>

namespace SampleDepth {

// Calls visitor with a value-initialised sample of the depth's type: std::uint8_t for 8 bits,
// std::uint16_t for 16 and float for any other depth (pictures hold 32), and answers its answer.
template <class Visitor> decltype(auto) visit(int bitsPerComponent, Visitor&& visitor)
{
    switch (bitsPerComponent) {
    case 8:
        return visitor(std::uint8_t{});
    case 16:
        return visitor(std::uint16_t{});
    default:
        return visitor(float{});
    }
}

} // namespace SampleDepth
