// Contour-inward patch filler (erase method 0).
//
// Each hole region keeps a list of contour points: pixels just outside its unfilled part. The point
// whose patch is most complete and most trusted (fewest hole pixels, lowest error of the pixels
// filled so far) is filled next from the clear source patch that best matches its known pixels; the
// pasted patch is feathered into the known pixels near its centre, and the contour moves inward.
// Priorities and the candidate search run on TBB workers; each range keeps its first minimum and
// joins keep the left one on ties, so the result does not depend on how the work is split. Image
// changes, labels, progress and cancel stay on the engine's thread.
//
// Speed without changing the choice: the clear pixels never change during a fill, so the patches
// that are wholly clear are marked once; a sparse pass over every fourth candidate gives an error
// bound (with a margin for rounding) that lets the full pass drop most candidates after a few
// pixels; a contour point's priority is measured again only when a paste touched its patch.
#include "engine/CImageInpainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

namespace {

using pixel_t = MaskedImage::pixel_t;

// Offsets of the eight neighbours.
constexpr int kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Search half-size at quality 0.5 beyond the point's depth, and how far quality moves it.
constexpr int kSearchBase = 65;
constexpr float kSearchGrowthHigh = 85.0f;
constexpr float kSearchShrinkLow = 30.0f;

// Label of a contour point in the fill.
constexpr int32_t kContourLabel = -1;

float squared(float v)
{
    return v * v;
}

// Calls visit(nx, ny) for each of the eight neighbours of (x, y) inside the image.
template <class Visit> void forEachNeighbour(const MaskedImage& image, int x, int y, Visit&& visit)
{
    for (int i = 0; i < 8; ++i) {
        const int nx = x + kNeighbourDx[i];
        const int ny = y + kNeighbourDy[i];
        if (image.contains(nx, ny))
            visit(nx, ny);
    }
}

// The best of a range of candidates: the first with the lowest value.
struct FirstMinimum {
    std::size_t index = 0;
    float value = FLT_MAX;
};

// Keeps the left one on ties.
FirstMinimum joinFirstMinimum(const FirstMinimum& left, const FirstMinimum& right)
{
    return right.value < left.value ? right : left;
}

// Candidate centres of the sparse first pass: every SAMPLE_STEP-th row and column.
constexpr int kSampleStep = 4;

// A sum above which a candidate's error is surely above the given error, so that it cannot win
// (with room for the rounding of the division and of the bound itself).
double sumBoundAbove(float error, double errorScale)
{
    if (error == FLT_MAX)
        return std::numeric_limits<double>::infinity();
    const float above = std::nextafter(error, FLT_MAX);
    return static_cast<double>(above) * errorScale * (1.0 + 1e-12);
}

} // namespace

// What a candidate search reads: the image, the target patch's offsets, the candidate centres
// (every step-th row and column of the window) and a bound above which no candidate can win.
struct CImageInpainter::SearchPlan {
    const pixel_t* pixels;
    std::size_t stride;
    const std::vector<TargetOffset>* offsets; // every offset, or only the known ones
    const uint8_t* clearPatch;                // null: test each source pixel's state
    double errorScale;                        // counted pixels x MAX_PIXELS_SSD
    SearchWindow window;
    int step;
    double bound;

    int sampleRows() const { return (window.height + step - 1) / step; }
};

// Reduction body of the candidate search over rows of the search window. With the clear-patch
// marks at hand and a target patch that is not cut by the image's edge, a candidate is valid
// exactly when its mark is set, and only the known target pixels need visiting.
struct CImageInpainter::tbb_find_match_t {
    const SearchPlan& plan;
    MatchCandidate best;

    explicit tbb_find_match_t(const SearchPlan& searchPlan) : plan(searchPlan) {}
    tbb_find_match_t(tbb_find_match_t& other, tbb::split) : plan(other.plan) {}

    void operator()(const tbb::blocked_range<int>& samples)
    {
        const SearchWindow& w = plan.window;
        for (int k = samples.begin(); k < samples.end(); ++k) {
            const int cy = w.y0 + k * plan.step;
            const std::size_t rowStart = static_cast<std::size_t>(cy) * plan.stride;
            for (int cx = w.x0; cx < w.x0 + w.width; cx += plan.step) {
                const std::size_t centre = rowStart + static_cast<std::size_t>(cx);
                if (plan.clearPatch && !plan.clearPatch[centre])
                    continue;
                consider(cx, cy, plan.pixels + centre);
            }
        }
    }

    void join(const tbb_find_match_t& right)
    {
        if (right.best.error < best.error)
            best = right.best;
    }

    // Stops as soon as a source pixel is not clear or the candidate can no longer win.
    void consider(int cx, int cy, const pixel_t* centre)
    {
        const double bound = std::min(best.sum, plan.bound);
        double sum = 0.0;
        const bool complete =
            plan.clearPatch ? sumKnown(centre, bound, sum) : sumChecked(centre, bound, sum);
        if (!complete)
            return;
        const auto error = static_cast<float>(sum / plan.errorScale);
        if (error < best.error)
            best = {cx, cy, error, sum};
    }

    // Offsets are all known and their sources all clear.
    bool sumKnown(const pixel_t* centre, double bound, double& sum) const
    {
        for (const TargetOffset& offset : *plan.offsets) {
            sum += difference(offset, centre[offset.delta]);
            if (sum > bound)
                return false;
        }
        return true;
    }

    bool sumChecked(const pixel_t* centre, double bound, double& sum) const
    {
        for (const TargetOffset& offset : *plan.offsets) {
            const pixel_t& source = centre[offset.delta];
            if (source.state != MaskedImage::CLEAR)
                return false;
            if (!offset.known)
                continue;
            sum += difference(offset, source);
            if (sum > bound)
                return false;
        }
        return true;
    }

    static float difference(const TargetOffset& offset, const pixel_t& source)
    {
        return squared(offset.red - source.red) + squared(offset.green - source.green) +
               squared(offset.blue - source.blue);
    }
};

CImageInpainter::CImageInpainter(int width, int height, int windowWidth, int windowHeight,
                                 int frames, unsigned char* cancel,
                                 InpaintProgressCallback callback, void* context)
    : CImageInpainterBase(width, height, windowWidth, windowHeight, frames, cancel, callback,
                          context)
{
}

MaskedImagePtr CImageInpainter::createImage(int width, int height)
{
    return MaskedImagePtr(new MaskedImage(width, height * frames_));
}

std::size_t CImageInpainter::index(int x, int y) const
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(image_->width()) +
           static_cast<std::size_t>(x);
}

void CImageInpainter::prepare()
{
    image_ = Loki::GetImpl(getImage());
    windowWidth_ = image_->width();
    windowHeight_ = image_->height();
    const std::size_t count = image_->pixelCount();
    labels_.assign(count, 0);
    depth_.assign(count, 0);
    error_.assign(count, 0.0f);
    const double bytes = static_cast<double>(count) * (sizeof(int32_t) * 2 + sizeof(float));
    std::printf("Buffers memory: %fMb\n", bytes / 1048576.0);
}

MaskedImagePtr CImageInpainter::inpaint()
{
    MaskedImagePtr result = getImage();
    prepare();
    throw_if_cancel();
    find_islands(islands_);
    inpaint_islands(kPatchRadius);
    report_progress(100.0);
    return result;
}

void CImageInpainter::find_islands(std::vector<std::vector<point_t>>& islands)
{
    reset_progress();
    std::fill(labels_.begin(), labels_.end(), 0);
    std::fill(depth_.begin(), depth_.end(), 0);
    std::fill(error_.begin(), error_.end(), 0.0f);
    islands.clear();
    for (int y = 0; y < image_->height(); ++y) {
        for (int x = 0; x < image_->width(); ++x) {
            if (image_->pixel(x, y).state != MaskedImage::MASKED || label(x, y) != 0)
                continue;
            islands.emplace_back();
            get_island(x, y, static_cast<int>(islands.size()), islands.back());
            progress_max += islands.back().size();
        }
        throw_if_cancel();
    }
    progress_step = progress_max / 1000;
}

void CImageInpainter::get_island(int x, int y, int island, std::vector<point_t>& points)
{
    // Flood the island, noting its edge pixels: those with a known neighbour.
    std::vector<std::pair<int, int>>& flooded = queue_;
    std::vector<std::pair<int, int>>& edges = nextQueue_;
    flooded.assign(1, {x, y});
    edges.clear();
    labels_[index(x, y)] = island;
    for (std::size_t i = 0; i < flooded.size(); ++i) {
        const auto [px, py] = flooded[i];
        bool edge = false;
        forEachNeighbour(*image_, px, py, [&](int nx, int ny) {
            int32_t& neighbourLabel = labels_[index(nx, ny)];
            if (image_->pixel(nx, ny).state == MaskedImage::MASKED) {
                if (neighbourLabel == 0) {
                    neighbourLabel = island;
                    flooded.emplace_back(nx, ny);
                }
            } else if (neighbourLabel == 0) {
                edge = true;
            }
        });
        if (edge)
            edges.emplace_back(px, py);
    }
    for (const auto& [px, py] : flooded)
        labels_[index(px, py)] = 0;

    // Walk inward from the edge, one depth layer at a time.
    std::vector<std::pair<int, int>>& layer = edges;
    std::vector<std::pair<int, int>>& next = flooded;
    for (const auto& [px, py] : layer)
        labels_[index(px, py)] = island;
    for (int depth = 1; !layer.empty(); ++depth) {
        next.clear();
        for (const auto& [px, py] : layer) {
            points.push_back({px, py, depth});
            depth_[index(px, py)] = depth;
            forEachNeighbour(*image_, px, py, [&](int nx, int ny) {
                int32_t& neighbourLabel = labels_[index(nx, ny)];
                if (neighbourLabel == 0 && image_->pixel(nx, ny).state == MaskedImage::MASKED) {
                    neighbourLabel = island;
                    next.emplace_back(nx, ny);
                }
            });
        }
        std::swap(layer, next);
    }
    std::printf("area %u, inner %u\n", static_cast<unsigned>(island),
                static_cast<unsigned>(points.size()));
    if (points.empty())
        throw ExceptionCannotInpaint();
}

void CImageInpainter::inpaint_islands(int radius)
{
    std::fill(labels_.begin(), labels_.end(), 0);
    mark_clear_patches(radius);
    for (int y = 0; y < image_->height(); ++y) {
        for (int x = 0; x < image_->width(); ++x) {
            if (image_->pixel(x, y).state == MaskedImage::MASKED && label(x, y) == 0)
                fill_region(x, y, radius);
        }
    }
    clearPatch_.clear();
    clearPatchRadius_ = -1;
}

void CImageInpainter::fill_region(int x, int y, int radius)
{
    std::vector<patch_t> contour;
    get_contour(x, y, contour);
    while (!contour.empty()) {
        update_contour(radius, contour);
        const patch_t target = contour.front();
        int matchX = 0;
        int matchY = 0;
        float matchError = 0.0f;
        search_growing(target.x, target.y, radius, matchX, matchY, matchError);
        move_matching_patch(target.x, target.y, matchX, matchY, matchError, radius, pastedPoints_,
                            patchInnerContour_);
        settle_pasted_patch(contour, target.x, target.y, radius);
    }
}

void CImageInpainter::get_contour(int x, int y, std::vector<patch_t>& contour)
{
    std::vector<std::pair<int, int>>& layer = queue_;
    std::vector<std::pair<int, int>>& next = nextQueue_;
    layer.assign(1, {x, y});
    labels_[index(x, y)] = 1;
    for (int depth = 2; !layer.empty(); ++depth) {
        next.clear();
        for (const auto& [px, py] : layer) {
            forEachNeighbour(*image_, px, py, [&](int nx, int ny) {
                int32_t& neighbourLabel = labels_[index(nx, ny)];
                if (neighbourLabel != 0)
                    return;
                if (image_->pixel(nx, ny).state == MaskedImage::MASKED) {
                    neighbourLabel = depth;
                    next.emplace_back(nx, ny);
                } else {
                    neighbourLabel = kContourLabel;
                    contour.push_back({nx, ny, 0, 0.0f});
                }
            });
        }
        std::swap(layer, next);
    }
}

void CImageInpainter::update_contour(int radius, std::vector<patch_t>& contour)
{
    const FirstMinimum best = tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, contour.size()), FirstMinimum{},
        [&](const tbb::blocked_range<std::size_t>& range, FirstMinimum soFar) {
            FirstMinimum local;
            local.index =
                get_best_contour_patch(radius, contour, range.begin(), range.end(), local.value);
            return joinFirstMinimum(soFar, local);
        },
        joinFirstMinimum, tbb::auto_partitioner());
    std::swap(contour[0], contour[best.index]);
}

std::size_t CImageInpainter::get_best_contour_patch(int radius, std::vector<patch_t>& contour,
                                                    std::size_t first, std::size_t last,
                                                    float& priority) const
{
    std::size_t bestIndex = first;
    priority = FLT_MAX;
    for (std::size_t i = first; i < last; ++i) {
        const float value = contour_priority(contour[i], radius);
        if (value < priority) {
            priority = value;
            bestIndex = i;
        }
    }
    return bestIndex;
}

float CImageInpainter::contour_priority(patch_t& point, int radius) const
{
    const int x0 = std::max(0, point.x - radius);
    const int x1 = std::min(image_->width() - 1, point.x + radius);
    const int y0 = std::max(0, point.y - radius);
    const int y1 = std::min(image_->height() - 1, point.y + radius);
    const auto cells = static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
    // A point's own pixel is never a hole, so a count of 0 means "not measured since its patch
    // last changed".
    if (point.count == 0) {
        int known = 0;
        float errorSum = 0.0f;
        for (int y = y0; y <= y1; ++y) {
            const pixel_t* line = image_->row(y);
            const float* errors = error_.data() + index(0, y);
            for (int x = x0; x <= x1; ++x) {
                known += line[x].state != MaskedImage::MASKED ? 1 : 0;
                errorSum += errors[x];
            }
        }
        point.count = known;
        point.error = errorSum / cells;
    }
    return 1.0f - static_cast<float>(point.count) / cells + point.error;
}

int CImageInpainter::search_half_size(int depth) const
{
    int halfSize = depth + kSearchBase;
    if (quality_ > QUALITY_MEDIUM)
        halfSize += static_cast<int>((quality_ - QUALITY_MEDIUM) * kSearchGrowthHigh / 0.5f);
    else
        halfSize -= static_cast<int>((1.0f - quality_ / 0.5f) * kSearchShrinkLow);
    return halfSize;
}

CImageInpainter::SearchWindow CImageInpainter::crop_search_window(int x, int y, int radius,
                                                                  int halfSize) const
{
    // Candidate patches never touch the outermost row or column.
    auto crop = [&](int centre, int extent, int& start) {
        start = std::max(radius + 1, centre - halfSize);
        const int limit = extent - radius - 1;
        return start + 2 * halfSize + 1 >= limit ? limit - start : 2 * halfSize + 1;
    };
    SearchWindow window{};
    window.width = crop(x, image_->width(), window.x0);
    window.height = crop(y, image_->height(), window.y0);
    return window;
}

void CImageInpainter::collectTargetOffsets(int x, int y, int radius)
{
    targetOffsets_.clear();
    knownOffsets_.clear();
    const auto stride = static_cast<std::ptrdiff_t>(image_->width());
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (!image_->contains(x + dx, y + dy))
                continue;
            const pixel_t& target = image_->pixel(x + dx, y + dy);
            const bool known = target.state != MaskedImage::MASKED;
            targetOffsets_.push_back(
                {dy * stride + dx, known, target.red, target.green, target.blue});
            if (known)
                knownOffsets_.push_back(targetOffsets_.back());
        }
    }
}

void CImageInpainter::mark_clear_patches(int radius)
{
    const int width = image_->width();
    const int height = image_->height();
    clearPatchRadius_ = radius;
    clearPatch_.assign(image_->pixelCount(), 0);
    // Per pixel, the number of pixels that are not clear in the row segment of the patch.
    std::vector<uint8_t> rowBlocked(image_->pixelCount(), 0);
    tbb::parallel_for(tbb::blocked_range<int>(0, height), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y < rows.end(); ++y) {
            if (is_cancel_requested())
                return;
            const pixel_t* line = image_->row(y);
            uint8_t* blocked = rowBlocked.data() + index(0, y);
            for (int x = radius; x < width - radius; ++x) {
                int count = 0;
                for (int dx = -radius; dx <= radius; ++dx)
                    count += line[x + dx].state != MaskedImage::CLEAR ? 1 : 0;
                blocked[x] = static_cast<uint8_t>(std::min(count, 1));
            }
        }
    });
    tbb::parallel_for(tbb::blocked_range<int>(radius, std::max(radius, height - radius)),
                      [&](const tbb::blocked_range<int>& rows) {
                          for (int y = rows.begin(); y < rows.end(); ++y) {
                              if (is_cancel_requested())
                                  return;
                              uint8_t* marks = clearPatch_.data() + index(0, y);
                              for (int x = radius; x < width - radius; ++x) {
                                  bool clear = true;
                                  for (int dy = -radius; dy <= radius && clear; ++dy)
                                      clear = rowBlocked[index(x, y + dy)] == 0;
                                  marks[x] = clear ? 1 : 0;
                              }
                          }
                      });
    throw_if_cancel();
}

bool CImageInpainter::find_matching_patch(int x, int y, int& matchX, int& matchY, float& error,
                                          int radius, int halfSize)
{
    const SearchWindow window = crop_search_window(x, y, radius, halfSize);
    if (window.empty())
        return false;
    collectTargetOffsets(x, y, radius);
    if (knownOffsets_.empty())
        return false;
    const bool uncut =
        static_cast<int>(targetOffsets_.size()) == (2 * radius + 1) * (2 * radius + 1);
    const bool useMarks = uncut && radius == clearPatchRadius_ && !clearPatch_.empty();
    SearchPlan plan{image_->data(),
                    static_cast<std::size_t>(image_->width()),
                    useMarks ? &knownOffsets_ : &targetOffsets_,
                    useMarks ? clearPatch_.data() : nullptr,
                    static_cast<double>(knownOffsets_.size()) * static_cast<double>(MAX_PIXELS_SSD),
                    window,
                    kSampleStep,
                    std::numeric_limits<double>::infinity()};
    // A sparse first pass finds a good candidate, so that the full pass drops most others early.
    if (window.width > kSampleStep && window.height > kSampleStep) {
        const MatchCandidate sample = searchCandidates(plan);
        plan.bound = sumBoundAbove(sample.error, plan.errorScale);
    }
    plan.step = 1;
    const MatchCandidate best = searchCandidates(plan);
    if (best.x < 0)
        return false;
    matchX = best.x;
    matchY = best.y;
    error = best.error;
    return true;
}

CImageInpainter::MatchCandidate CImageInpainter::searchCandidates(const SearchPlan& plan)
{
    tbb_find_match_t body(plan);
    tbb::parallel_reduce(tbb::blocked_range<int>(0, plan.sampleRows()), body,
                         tbb::auto_partitioner());
    return body.best;
}

void CImageInpainter::search_growing(int x, int y, int radius, int& matchX, int& matchY,
                                     float& error)
{
    const int reach = (image_->width() + image_->height()) / 2;
    const int firstHalfSize = search_half_size(depth(x, y));
    const int growth = std::max(1, std::min(reach, firstHalfSize) / 2);
    SearchWindow failed{0, 0, -1, -1};
    for (int halfSize = std::min(firstHalfSize, reach);; halfSize += growth) {
        // A window cut to the same candidates as the one that failed fails again.
        const SearchWindow window = crop_search_window(x, y, radius, halfSize);
        if (window != failed && find_matching_patch(x, y, matchX, matchY, error, radius, halfSize))
            return;
        failed = window;
        std::printf("!! cannot find matching patch %d, %d\n", x, y);
        if (halfSize + growth > reach)
            throw ExceptionCannotInpaint();
    }
}

void CImageInpainter::move_matching_patch(int x, int y, int sourceX, int sourceY, float error,
                                          int radius, std::vector<point_t>& points,
                                          std::vector<point_t>& innerContour)
{
    points.clear();
    innerContour.clear();
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int tx = x + dx;
            const int ty = y + dy;
            if (!image_->contains(tx, ty))
                continue;
            const std::size_t at = index(tx, ty);
            points.push_back({tx, ty, labels_[at]});
            const bool onBorder = dx == -radius || dx == radius || dy == -radius || dy == radius;
            if (onBorder && labels_[at] != 0)
                innerContour.push_back({tx, ty, labels_[at]});

            pixel_t& target = image_->pixel(tx, ty);
            const pixel_t& source = image_->pixel(sourceX + dx, sourceY + dy);
            if (target.state == MaskedImage::MASKED) {
                target.red = source.red;
                target.green = source.green;
                target.blue = source.blue;
                error_[at] = error;
                on_progress_step(1);
            } else if (target.state != MaskedImage::FORBIDDEN) {
                // Feather: the centre takes the source, pixels radius or more away keep theirs.
                const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                const float f =
                    radius > 0 ? std::min(1.0f, distance / static_cast<float>(radius)) : 0.0f;
                target.red = source.red * (1.0f - f) + target.red * f;
                target.green = source.green * (1.0f - f) + target.green * f;
                target.blue = source.blue * (1.0f - f) + target.blue * f;
            }
        }
    }
}

void CImageInpainter::settle_pasted_patch(std::vector<patch_t>& contour, int x, int y, int radius)
{
    for (const point_t& p : pastedPoints_) {
        const std::size_t at = index(p.x, p.y);
        labels_[at] = 0;
        pixel_t& pixel = image_->pixel(p.x, p.y);
        if (pixel.state == MaskedImage::MASKED)
            pixel.state = MaskedImage::PROCESSED;
    }
    // Points inside the pasted square leave the contour; the entry moved in is examined next.
    // Points whose patch overlaps the square are measured again.
    for (std::size_t i = 0; i < contour.size();) {
        patch_t& point = contour[i];
        if (label(point.x, point.y) == 0) {
            point = contour.back();
            contour.pop_back();
            continue;
        }
        if (std::abs(point.x - x) <= 2 * radius && std::abs(point.y - y) <= 2 * radius)
            point.count = 0;
        ++i;
    }
    for (const point_t& p : patchInnerContour_) {
        contour.push_back({p.x, p.y, 0, 0.0f});
        labels_[index(p.x, p.y)] = kContourLabel;
    }
}
