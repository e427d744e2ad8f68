// Constant-time median filter. Every column keeps a histogram of the 2r + 1 pixels of the window
// rows; moving down a row adds one pixel to each column histogram and removes one. The window's
// histogram is the sum of 2r + 1 column histograms, slid along the row by adding one column and
// removing another. Histograms are two-level: 16 coarse bins (the high 4 bits) and 16 fine bins
// under each. The window's coarse bins are kept current at every step; its fine bins are brought
// up to date only for the coarse bin where the median falls, from the column where they were last
// current (or rebuilt when that is further back than the window reaches).
//
// Column histograms of a whole row may not fit in the cache, so the image is cut into vertical
// stripes that do, neighbours overlapping by 2r columns so that every output column sees its
// full window. Counts are 16-bit: a window of (2 x 127 + 1)^2 pixels still fits.
#include "engine/filters/ctmf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kBinsPerLevel = 16;
constexpr int kMaximumRadius = 127;
constexpr int kMaximumChannels = 4;

struct Histogram {
    std::uint16_t coarse[kBinsPerLevel];
    std::uint16_t fine[kBinsPerLevel][kBinsPerLevel];
};
static_assert(sizeof(Histogram) == 544, "the stripe width is measured in 544-byte histograms");

// The columns [start, end) of the image a stripe reads, and [outputStart, outputEnd) it writes.
struct Stripe {
    int start;
    int end;
    int outputStart;
    int outputEnd;
};

int ceilDivide(long long numerator, long long denominator)
{
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

std::vector<Stripe> stripesFor(int width, int radius, unsigned long memorySize)
{
    const long long columnsInMemory = static_cast<long long>(memorySize / sizeof(Histogram));
    if (columnsInMemory <= 2LL * radius)
        throw std::invalid_argument("ctmf: the memory size cannot hold the columns of one window");
    const int stripeCount =
        std::max(1, ceilDivide(width - 2LL * radius, columnsInMemory - 2LL * radius));
    const int stripeWidth = ceilDivide(width + 2LL * radius * (stripeCount - 1), stripeCount);

    std::vector<Stripe> stripes;
    for (int start = 0;; start += stripeWidth - 2 * radius) {
        const int end = std::min(start + stripeWidth, width);
        const int outputStart = start == 0 ? 0 : start + radius;
        const int outputEnd = end == width ? width : end - radius;
        stripes.push_back({start, end, outputStart, outputEnd});
        if (end == width)
            return stripes;
    }
}

// The filter of one stripe and one channel.
class StripeMedian {
public:
    StripeMedian(const Stripe& stripe, int width, int height, int radius)
        : stripe_(stripe), width_(width), height_(height), radius_(radius),
          columns_(static_cast<std::size_t>(stripe.end - stripe.start))
    {
    }

    // Column histograms of the window rows around row 0.
    void startColumns(const unsigned char* source, int stride, int channel, int channels)
    {
        std::memset(columns_.data(), 0, columns_.size() * sizeof(Histogram));
        for (int i = -radius_; i <= radius_; ++i)
            addRow(source, stride, std::clamp(i, 0, height_ - 1), channel, channels, 1);
    }

    // Column histograms moved from the window of row y - 1 to that of row y.
    void moveColumnsDown(const unsigned char* source, int stride, int y, int channel, int channels)
    {
        addRow(source, stride, std::max(y - radius_ - 1, 0), channel, channels, -1);
        addRow(source, stride, std::min(y + radius_, height_ - 1), channel, channels, 1);
    }

    // The medians of the stripe's output columns of one row.
    void filterRow(unsigned char* out, int channels);

private:
    void addRow(const unsigned char* source, int stride, int y, int channel, int channels, int sign)
    {
        const unsigned char* row = source + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = stripe_.start; x < stripe_.end; ++x) {
            const int value = row[x * channels + channel];
            Histogram& h = columns_[static_cast<std::size_t>(x - stripe_.start)];
            h.coarse[value >> 4] = static_cast<std::uint16_t>(h.coarse[value >> 4] + sign);
            h.fine[value >> 4][value & 15] =
                static_cast<std::uint16_t>(h.fine[value >> 4][value & 15] + sign);
        }
    }

    const Histogram& column(int x) const
    {
        return columns_[static_cast<std::size_t>(std::clamp(x, 0, width_ - 1) - stripe_.start)];
    }

    void addCoarse(const Histogram& h, int sign)
    {
        for (int i = 0; i < kBinsPerLevel; ++i)
            kernel_.coarse[i] = static_cast<std::uint16_t>(kernel_.coarse[i] + sign * h.coarse[i]);
    }
    void addFine(int bin, const Histogram& h, int sign)
    {
        for (int i = 0; i < kBinsPerLevel; ++i)
            kernel_.fine[bin][i] =
                static_cast<std::uint16_t>(kernel_.fine[bin][i] + sign * h.fine[bin][i]);
    }

    // The window's fine bins under one coarse bin, made current for output column x.
    void updateFine(int bin, int x);
    int median(int x);

    Stripe stripe_;
    int width_;
    int height_;
    int radius_;
    std::vector<Histogram> columns_;
    Histogram kernel_{};
    std::array<int, kBinsPerLevel> fineColumn_{}; // output column each fine level is current for
};

void StripeMedian::updateFine(int bin, int x)
{
    int& current = fineColumn_[static_cast<std::size_t>(bin)];
    if (current > x - radius_) {
        for (int c = current + 1; c <= x; ++c) {
            addFine(bin, column(c + radius_), 1);
            addFine(bin, column(c - radius_ - 1), -1);
        }
    } else {
        std::memset(kernel_.fine[bin], 0, sizeof kernel_.fine[bin]);
        for (int c = x - radius_; c <= x + radius_; ++c)
            addFine(bin, column(c), 1);
    }
    current = x;
}

int StripeMedian::median(int x)
{
    const int side = 2 * radius_ + 1;
    const int rank = side * side / 2; // zero-based rank of the median
    int below = 0;
    int bin = 0;
    while (below + kernel_.coarse[bin] <= rank)
        below += kernel_.coarse[bin++];
    updateFine(bin, x);
    int value = 0;
    while (below + kernel_.fine[bin][value] <= rank)
        below += kernel_.fine[bin][value++];
    return bin * kBinsPerLevel + value;
}

void StripeMedian::filterRow(unsigned char* out, int channels)
{
    const int first = stripe_.outputStart;
    std::memset(kernel_.coarse, 0, sizeof kernel_.coarse);
    // Far enough back that every fine level is rebuilt when first used.
    fineColumn_.fill(first - 2 * radius_ - 2);
    for (int c = first - radius_; c <= first + radius_; ++c)
        addCoarse(column(c), 1);
    for (int x = first; x < stripe_.outputEnd; ++x) {
        if (x > first) {
            addCoarse(column(x + radius_), 1);
            addCoarse(column(x - radius_ - 1), -1);
        }
        out[x * channels] = static_cast<unsigned char>(median(x));
    }
}

void checkArguments(const unsigned char* source, const unsigned char* destination, int radius,
                    int channels)
{
    if (!source || !destination)
        throw std::invalid_argument("ctmf needs a source and a destination");
    if (radius < 0 || radius > kMaximumRadius)
        throw std::invalid_argument("ctmf: the radius must be between 0 and 127");
    if (channels < 1 || channels > kMaximumChannels)
        throw std::invalid_argument("ctmf: the channel count must be between 1 and 4");
}

} // namespace

void ctmf(const unsigned char* source, unsigned char* destination, int width, int height,
          int sourceStride, int destinationStride, int radius, int channels,
          unsigned long memorySize)
{
    checkArguments(source, destination, radius, channels);
    if (width <= 0 || height <= 0)
        return;
    for (const Stripe& stripe : stripesFor(width, radius, memorySize)) {
        for (int channel = 0; channel < channels; ++channel) {
            StripeMedian filter(stripe, width, height, radius);
            filter.startColumns(source, sourceStride, channel, channels);
            for (int y = 0; y < height; ++y) {
                if (y > 0)
                    filter.moveColumnsDown(source, sourceStride, y, channel, channels);
                filter.filterRow(destination + static_cast<std::ptrdiff_t>(y) * destinationStride +
                                     channel,
                                 channels);
            }
        }
    }
}
