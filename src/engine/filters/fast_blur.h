#pragma once
// A masked box blur of interleaved 8-bit RGBA images: pixels marked in the mask are left out of
// every average, so a hole does not bleed into its surroundings.
//
// The window is (2 x horizontal radius + 1) by (2 x vertical radius + 1) pixels; positions past an
// edge read the nearest edge row or column, so edge pixels count more than once. The mask is laid
// out like the source (4 bytes a pixel, source row stride); a non-zero first byte leaves that
// pixel out of the sums. A destination pixel whose whole window is masked is not written.

// Blurs red, green and blue of source into destination; alpha is not touched. mask may be null.
// Throws std::invalid_argument for a negative radius or a null image.
void fast_blur_masked_rgba(const unsigned char* source, unsigned char* destination,
                           const unsigned char* mask, int width, int height, int sourceStride,
                           int destinationStride, int verticalRadius, int horizontalRadius);

// One channel: source and destination point at the channel's byte of the first pixel, pixels 4
// bytes apart. sums and counts are scratch arrays of width ints. mask may be null.
void fast_blur_masked(const unsigned char* source, unsigned char* destination,
                      const unsigned char* mask, int width, int height, int sourceStride,
                      int destinationStride, int verticalRadius, int horizontalRadius, int* sums,
                      int* counts);
