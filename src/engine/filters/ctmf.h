#pragma once
// Median filter of interleaved 8-bit images in constant time per pixel, whatever the radius
// (Perreault and Hebert, "Median Filtering in Constant Time").

// Writes to destination the median of the (2 radius + 1) x (2 radius + 1) window around every
// pixel, channel by channel; positions past an edge read the nearest edge pixel. channels (1 to
// 4) are interleaved in both images; strides are in bytes. memorySize (bytes) bounds the column
// histograms held at once: the image is filtered in vertical stripes that fit in it. Source and
// destination must not overlap. Throws std::invalid_argument for null images, a radius outside
// 0..127, a channel count outside 1..4, or a memory size that cannot hold 2 radius + 1 columns.
void ctmf(const unsigned char* source, unsigned char* destination, int width, int height,
          int sourceStride, int destinationStride, int radius, int channels,
          unsigned long memorySize);
