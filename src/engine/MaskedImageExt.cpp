// Patch distance, similarity table and the run-length list of clear pixels of the multi-scale
// filler's images.
//
// The distance works in single precision on the packed records and gives up at the first pixel that
// is not clear. Offsets falling outside either image count as a full penalty, so the weight is
// always (2r + 1)^2 penalties and a patch cut by the edge looks further away.
#include "engine/MaskedImageExt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/CImageInpainterBase.h"

std::array<float, 65536> MaskedImageExt::similarity{};
bool MaskedImageExt::use_gradients = false;

namespace {

// Penalty of one pixel: the weight it adds, and what a missing one adds to the sum.
constexpr float kPenaltyWithoutGradients = 260100.0f;
constexpr float kPenaltyWithGradients = 325125.0f;

// Similarity at 0 %, 1 %, ... 9 % of the distance range; 0.0001 beyond.
constexpr std::array<double, 10> kSimilarityControls = {1.0,  0.99, 0.96,  0.83,   0.38,
                                                        0.11, 0.02, 0.005, 0.0006, 0.0001};
constexpr double kSimilarityFloor = 0.0001;

double similarityControl(std::size_t k)
{
    return k < kSimilarityControls.size() ? kSimilarityControls[k] : kSimilarityFloor;
}

float squared(float v)
{
    return v * v;
}

// Squared differences of two clear pixels, gradients included when asked.
float pixelDifference(const MaskedImage::pixel_t& a, const MaskedImage::pixel_t& b, bool gradients)
{
    float sum = squared(a.red - b.red) + squared(a.green - b.green) + squared(a.blue - b.blue);
    if (gradients) {
        sum += squared(static_cast<float>(a.gradientX) - static_cast<float>(b.gradientX));
        sum += squared(static_cast<float>(a.gradientY) - static_cast<float>(b.gradientY));
    }
    return sum;
}

// The distance a patch sum stands for.
inline int distanceOfSum(float sum, float weight)
{
    const float distance = std::trunc(sum * 65535.0f / weight);
    return static_cast<int>(
        std::clamp(distance, 0.0f, static_cast<float>(MaskedImageExt::kMaxDistance)));
}

} // namespace

MaskedImageExt::MaskedImageExt(int width, int height) : MaskedImage(width, height)
{
    init_similarity();
}

MaskedImageExt::MaskedImageExt(const MaskedImage& other) : MaskedImage(other)
{
    init_similarity();
}

MaskedImageExt::MaskedImageExt(MaskedImage&& other) : MaskedImage(std::move(other))
{
    init_similarity();
}

MaskedImageExt::MaskedImageExt(const MaskedImageExt& other) : MaskedImage(other)
{
    init_similarity();
}

MaskedImageExtPtr MaskedImageExt::copy() const
{
    return MaskedImageExtPtr(new MaskedImageExt(*this));
}

void MaskedImageExt::init_similarity()
{
    static std::once_flag built;
    std::call_once(built, [] {
        for (std::size_t i = 0; i < similarity.size(); ++i) {
            const double t = static_cast<double>(i) / 65536.0 * 100.0;
            const auto k = static_cast<std::size_t>(t);
            const double lo = similarityControl(k);
            const double hi = similarityControl(k + 1);
            similarity[i] = static_cast<float>(lo + (t - static_cast<double>(k)) * (hi - lo));
        }
    });
}

void MaskedImageExt::commit_changes()
{
    init_points();
}

void MaskedImageExt::init_points()
{
    points_.clear();
    for (int y = 0; y < height(); ++y) {
        const pixel_t* line = row(y);
        int x = 0;
        while (x < width()) {
            if (line[x].state != CLEAR) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width() && line[x].state == CLEAR && x - start < kMaxRunLength)
                ++x;
            points_.push_back({start, y, static_cast<uint16_t>(x - start)});
        }
    }
}

MaskedImageExt::Point MaskedImageExt::getRandomPoint() const
{
    if (points_.empty())
        throw CImageInpainterBase::ExceptionCannotInpaint();
    const auto r1 = static_cast<uint64_t>(std::rand());
    const auto r2 = static_cast<uint64_t>(std::rand());
    const auto r3 = static_cast<uint64_t>(std::rand());
    const rle_t& run = points_[static_cast<std::size_t>((r1 * r2) % points_.size())];
    return {run.x + static_cast<int>(r3 % run.length), run.y};
}

int MaskedImageExt::_distance(const MaskedImage& source, int x, int y, const MaskedImage& target,
                              int xp, int yp, int radius, int limit)
{
    if (limit <= 0 || !source.contains(x, y) || !target.contains(xp, yp))
        return kMaxDistance;
    const bool gradients = use_gradients;
    const float penalty = gradients ? kPenaltyWithGradients : kPenaltyWithoutGradients;
    const int r = radius;
    const int side = 2 * r + 1;
    const float weight = static_cast<float>(side * side) * penalty;
    // Offsets whose columns lie inside both images; the image edges are checked once per row.
    // Terms are added in offset order, and none is negative, so a partial sum only grows.
    const int dxFirst = std::max({-r, -x, -xp});
    const int dxLast = std::min({r, source.width() - 1 - x, target.width() - 1 - xp});
    float sum = 0.0f;
    for (int dy = -r; dy <= r; ++dy) {
        const bool rowsInside = source.contains(x, y + dy) && target.contains(xp, yp + dy);
        if (!rowsInside || dxFirst > dxLast) {
            for (int dx = -r; dx <= r; ++dx)
                sum += penalty;
        } else {
            for (int dx = -r; dx < dxFirst; ++dx)
                sum += penalty;
            const pixel_t* a = source.row(y + dy) + x;
            const pixel_t* b = target.row(yp + dy) + xp;
            for (int dx = dxFirst; dx <= dxLast; ++dx) {
                if (a[dx].state != CLEAR || b[dx].state != CLEAR)
                    return kMaxDistance;
                sum += pixelDifference(a[dx], b[dx], gradients);
            }
            for (int dx = dxLast + 1; dx <= r; ++dx)
                sum += penalty;
        }
        if (distanceOfSum(sum, weight) >= limit)
            return kMaxDistance;
    }
    return distanceOfSum(sum, weight);
}
