// The engine image: construction, gradients, the masked-neighbourhood test, and the two resampling
// steps of the multi-scale filler's pyramid.
//
// Downsampling averages the clear pixels of a block around each result pixel (the block reaches s
// result pixels to either side), result rows spread over TBB workers. Upscaling is nearest
// neighbour and tests the cancel byte after each row, so it stays on the engine's thread.
#include "engine/MaskedImage.h"

#include <algorithm>
#include <cmath>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include "engine/CImageInpainterBase.h"
#include "engine/MaskedImageExt.h"

// Counts live images: every constructor adds one and the destructor takes one off, so a moved-from
// image is still counted until it is destroyed.
std::atomic<int> MaskedImage::instances{0};

namespace {

// Luminance of a pixel, in single precision.
float luminance(const MaskedImage::pixel_t& p)
{
    // These are the BT.601 luma weights, applied to colours on the 0-255 scale.
    return 0.299f * p.red + 0.587f * p.green + 0.114f * p.blue;
}

// Gradient byte of the luminance difference across a pixel.
uint8_t gradientByte(float difference)
{
    // The absolute difference is scaled by 16, truncated and capped at 255. For example, a
    // difference of 3.5 gives 56, and any difference of 15.9375 or more gives 255.
    return static_cast<uint8_t>(std::min(255.0f, std::trunc(std::fabs(difference) * 16.0f)));
}

// Source lines [begin, end) that feed result line i of a resampling from n to m lines.
struct LineSpan {
    int begin;
    int end;
};

LineSpan sourceSpan(int i, int sourceCount, int resultCount, float s)
{
    const double scale = static_cast<double>(sourceCount) / resultCount;
    const int begin = static_cast<int>(std::floor((i + 0.5 - s) * scale));
    const int end = static_cast<int>(std::ceil((i + 0.5 + s) * scale));
    return {std::max(0, begin), std::min(sourceCount, end)};
}

// Nearest source line of result line i when resampling from n to m lines.
int nearestSourceLine(int i, int sourceCount, int resultCount)
{
    const float ratio = static_cast<float>(sourceCount) / static_cast<float>(resultCount);
    const long line = std::lround(ratio * (static_cast<float>(i) + 0.5f));
    return static_cast<int>(std::clamp<long>(line, 0, sourceCount - 1));
}

// Sums of the clear pixels of one block, and whether hole or forbidden pixels were seen.
struct BlockAverage {
    float red = 0, green = 0, blue = 0, gradientX = 0, gradientY = 0;
    int clearCount = 0;
    bool sawForbidden = false;
    bool sawHole = false;

    void add(const MaskedImage::pixel_t& p)
    {
        if (p.state == MaskedImage::CLEAR) {
            red += p.red;
            green += p.green;
            blue += p.blue;
            gradientX += p.gradientX;
            gradientY += p.gradientY;
            ++clearCount;
        } else if (p.state == MaskedImage::FORBIDDEN) {
            sawForbidden = true;
        } else if (p.state == MaskedImage::MASKED) {
            sawHole = true;
        }
    }

    // Writes the block's pixel; true when it is clear.
    bool writeTo(MaskedImage::pixel_t& out, MaskedImage::HoleRule rule) const
    {
        // With keepHoles, one hole pixel makes the whole block a hole, even if most of the block
        // is clear.
        if (rule == MaskedImage::HoleRule::keepHoles && sawHole) {
            out = {0.0f, 255.0f, 0.0f, 0, 0, MaskedImage::MASKED, 0};
            return false;
        }
        // A block with no clear pixel stays unusable: forbidden wins over hole, and a block of
        // only processed pixels comes out as a hole.
        if (clearCount == 0) {
            out = {0.0f, 255.0f, 0.0f,
                   0,    0,      sawForbidden ? MaskedImage::FORBIDDEN : MaskedImage::MASKED,
                   0};
            return false;
        }
        // Gradients are averaged as floats and then truncated back to bytes.
        const float n = static_cast<float>(clearCount);
        out = {red / n,
               green / n,
               blue / n,
               static_cast<uint8_t>(gradientX / n),
               static_cast<uint8_t>(gradientY / n),
               MaskedImage::CLEAR,
               0};
        return true;
    }
};

// TBB reduction body of downsample: ORs whether any result pixel came out clear.
struct tbb_downsample_t {
    const MaskedImage& source;
    MaskedImage& result;
    float s;
    MaskedImage::HoleRule rule;
    // Each split body starts false and join ORs them together, so the body passed to
    // parallel_reduce ends up with the result for all rows.
    bool anyClear = false;

    tbb_downsample_t(const MaskedImage& src, MaskedImage& res, float halfWidth,
                     MaskedImage::HoleRule holeRule)
        : source(src), result(res), s(halfWidth), rule(holeRule)
    {
    }
    tbb_downsample_t(tbb_downsample_t& other, tbb::split)
        : source(other.source), result(other.result), s(other.s), rule(other.rule)
    {
    }
    void operator()(const tbb::blocked_range<int>& rows)
    {
        if (CImageInpainterBase::is_cancel_requested())
            return;
        // The band runs first so that an earlier clear result does not short-circuit the work; a
        // cancelled body leaves its rows unwritten.
        anyClear = source.downsampleBand(result, rows.begin(), rows.end(), s, rule) || anyClear;
    }
    void join(const tbb_downsample_t& other) { anyClear = anyClear || other.anyClear; }
};

} // namespace

void MaskedImage::pixel_t::set_gradients(const pixel_t& left, const pixel_t& right,
                                         const pixel_t& above, const pixel_t& below)
{
    gradientX = gradientByte(luminance(right) - luminance(left));
    gradientY = gradientByte(luminance(below) - luminance(above));
}

// Negative sizes become 0. Every pixel is value-initialised, so its state is 0 (CLEAR) until it is
// set.
MaskedImage::MaskedImage(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), pixel_t{})
{
    ++instances;
}

MaskedImage::MaskedImage(const MaskedImage& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_)
{
    ++instances;
}

MaskedImage::MaskedImage(MaskedImage&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_))
{
    // The moved-from image is left as a valid 0 x 0 image, so its row and index calls describe an
    // empty grid.
    other.width_ = 0;
    other.height_ = 0;
    other.pixels_.clear();
    ++instances;
}

MaskedImage::~MaskedImage()
{
    --instances;
}

MaskedImagePtr MaskedImage::copy() const
{
    return MaskedImagePtr(new MaskedImage(*this));
}

void MaskedImage::setGradients()
{
    // Reads colours and writes gradient bytes only, so rows are independent.
    tbb::parallel_for(
        tbb::blocked_range<int>(0, height_), [this](const tbb::blocked_range<int>& rows) {
            for (int y = rows.begin(); y < rows.end(); ++y) {
                if (CImageInpainterBase::is_cancel_requested())
                    return;
                // Edge rows and columns are clamped, so at a border the pixel itself stands in for
                // its missing neighbour.
                const pixel_t* above = row(std::max(0, y - 1));
                const pixel_t* below = row(std::min(height_ - 1, y + 1));
                pixel_t* line = row(y);
                for (int x = 0; x < width_; ++x) {
                    const int left = std::max(0, x - 1);
                    const int right = std::min(width_ - 1, x + 1);
                    line[x].set_gradients(line[left], line[right], above[x], below[x]);
                }
            }
        });
    // Workers only leave their own rows; the cancel is raised here, on the calling thread, after
    // they have all finished.
    CImageInpainterBase::throw_if_cancel();
}

bool MaskedImage::containsMasked(int x, int y, int radius, uint8_t state) const
{
    // The square is clipped to the image. With radius 1 at (0, 0), only the 2 x 2 corner is
    // tested.
    const int x0 = std::max(0, x - radius);
    const int x1 = std::min(width_ - 1, x + radius);
    const int y0 = std::max(0, y - radius);
    const int y1 = std::min(height_ - 1, y + radius);
    for (int yy = y0; yy <= y1; ++yy) {
        const pixel_t* line = row(yy);
        for (int xx = x0; xx <= x1; ++xx) {
            if (line[xx].state == state)
                return true;
        }
    }
    return false;
}

bool MaskedImage::downsampleBand(MaskedImage& result, int firstRow, int endRow, float s,
                                 HoleRule rule) const
{
    bool anyClear = false;
    for (int j = firstRow; j < endRow; ++j) {
        const LineSpan rows = sourceSpan(j, height_, result.height(), s);
        pixel_t* out = result.row(j);
        for (int i = 0; i < result.width(); ++i) {
            const LineSpan columns = sourceSpan(i, width_, result.width(), s);
            BlockAverage block;
            for (int y = rows.begin; y < rows.end; ++y) {
                const pixel_t* line = row(y);
                for (int x = columns.begin; x < columns.end; ++x)
                    block.add(line[x]);
            }
            // writeTo comes first so that every pixel is written, whatever anyClear already holds.
            anyClear = block.writeTo(out[i], rule) || anyClear;
        }
    }
    return anyClear;
}

template <class ImageT>
Loki::SmartPtr<ImageT> MaskedImage::downsample(int width, int height, float s, HoleRule rule) const
{
    // The result is made and later dropped on the calling thread; the workers get only plain
    // references to it.
    Loki::SmartPtr<ImageT> result(new ImageT(width, height));
    tbb_downsample_t body(*this, *result, s, rule);
    tbb::parallel_reduce(tbb::blocked_range<int>(0, result->height()), body,
                         tbb::auto_partitioner());
    CImageInpainterBase::throw_if_cancel();
    // Rows skipped by a cancel have already raised above, so an empty pointer here always means no
    // pixel came out clear.
    if (!body.anyClear)
        return Loki::SmartPtr<ImageT>();
    return result;
}

template <class ImageT> Loki::SmartPtr<ImageT> MaskedImage::upscale(int width, int height) const
{
    Loki::SmartPtr<ImageT> result(new ImageT(width, height));
    // An empty source gives the result as constructed, every pixel value-initialised.
    if (pixels_.empty())
        return result;
    // The source column depends only on the result column, so it is worked out once rather than
    // for every row.
    std::vector<int> sourceColumn(static_cast<std::size_t>(result->width()));
    for (int i = 0; i < result->width(); ++i)
        sourceColumn[static_cast<std::size_t>(i)] = nearestSourceLine(i, width_, result->width());
    for (int j = 0; j < result->height(); ++j) {
        const pixel_t* in = row(nearestSourceLine(j, height_, result->height()));
        pixel_t* out = result->row(j);
        for (int i = 0; i < result->width(); ++i)
            out[i] = in[sourceColumn[static_cast<std::size_t>(i)]];
        CImageInpainterBase::throw_if_cancel();
    }
    return result;
}

// The templates are defined in this file, so only these two image types can be downsampled or
// upscaled from other files.
template Loki::SmartPtr<MaskedImage> MaskedImage::downsample<MaskedImage>(int, int, float,
                                                                          HoleRule) const;
template Loki::SmartPtr<MaskedImageExt> MaskedImage::downsample<MaskedImageExt>(int, int, float,
                                                                                HoleRule) const;
template Loki::SmartPtr<MaskedImage> MaskedImage::upscale<MaskedImage>(int, int) const;
template Loki::SmartPtr<MaskedImageExt> MaskedImage::upscale<MaskedImageExt>(int, int) const;
