// Hole pixels over their box and the alpha they take from their surroundings; see HoleMap.h.
#include "engine/frontend/HoleMap.h"

#include "engine/frontend/EngineSamples.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t kFloatsPerPixel = 4;
constexpr std::size_t kMaskChannel = 3;
constexpr float kUnknownAlpha = -1.0f;
constexpr float kQueuedAlpha = -2.0f; // a hole pixel of the ring being filled

struct Point {
    int x;
    int y;
};

// Alphas over a box: the mean of the known ones among a pixel's eight neighbours.
class AlphaGrid {
public:
    AlphaGrid(int left, int top, int width, int height)
        : left_(left), top_(top), width_(width), height_(height),
          alpha_(std::size_t(width) * std::size_t(height), kUnknownAlpha)
    {
    }

    bool inside(int x, int y) const
    {
        return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
    }
    float& at(int x, int y)
    {
        return alpha_[std::size_t(y - top_) * std::size_t(width_) + std::size_t(x - left_)];
    }

    // Calls visit(nx, ny) for each neighbour inside the grid whose alpha is still unknown.
    template <class Visit> void forEachUnknownNeighbour(int x, int y, Visit&& visit)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (inside(x + dx, y + dy) && at(x + dx, y + dy) == kUnknownAlpha)
                    visit(x + dx, y + dy);
    }

    // The mean of the known neighbours; unknownAlpha when there is none.
    float neighbourMean(int x, int y)
    {
        float sum = 0.0f;
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !inside(x + dx, y + dy))
                    continue;
                const float alpha = at(x + dx, y + dy);
                if (alpha >= 0.0f) {
                    sum += alpha;
                    ++count;
                }
            }
        return count > 0 ? sum / float(count) : kUnknownAlpha;
    }

private:
    int left_;
    int top_;
    int width_;
    int height_;
    std::vector<float> alpha_;
};

} // namespace

HoleMap HoleMap::ofFrame(const float* frame, int width, int height)
{
    auto isHole = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x));
        return frame[at * kFloatsPerPixel + kMaskChannel] == EngineSamples::kHole;
    };
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isHole(x, y)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    HoleMap map;
    map.frameWidth_ = width;
    map.frameHeight_ = height;
    if (minX > maxX)
        return map;
    map.left_ = minX;
    map.top_ = minY;
    map.width_ = maxX - minX + 1;
    map.height_ = maxY - minY + 1;
    map.holes_.assign(std::size_t(map.width_) * std::size_t(map.height_), 0);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x)
            map.holes_[map.boxIndex(x, y)] = isHole(x, y) ? 1 : 0;
    return map;
}

std::size_t HoleMap::boxIndex(int x, int y) const
{
    return std::size_t(y - top_) * std::size_t(width_) + std::size_t(x - left_);
}

bool HoleMap::contains(int x, int y) const
{
    if (isEmpty() || x < left_ || y < top_ || x >= right() || y >= bottom())
        return false;
    return holes_[boxIndex(x, y)] != 0;
}

std::vector<float> HoleMap::filledAlpha(const std::function<float(int x, int y)>& alphaAt) const
{
    // The box grown by the ring of kept pixels around it, where the frame allows.
    const int left = std::max(0, left_ - 1);
    const int top = std::max(0, top_ - 1);
    const int width = std::min(frameWidth_, right() + 1) - left;
    const int height = std::min(frameHeight_, bottom() + 1) - top;
    AlphaGrid grid(left, top, width, height);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (!contains(x, y))
                grid.at(x, y) = alphaAt(x, y);
    // The first ring: hole pixels next to a kept one.
    std::vector<Point> ring;
    for (int y = top_; y < bottom(); ++y)
        for (int x = left_; x < right(); ++x)
            if (contains(x, y) && grid.neighbourMean(x, y) != kUnknownAlpha) {
                ring.push_back({x, y});
                grid.at(x, y) = kQueuedAlpha;
            }
    // One ring at a time: a ring's alphas come from the rings before it only.
    std::vector<float> ringAlphas;
    std::vector<Point> next;
    while (!ring.empty()) {
        ringAlphas.clear();
        for (const Point& p : ring)
            ringAlphas.push_back(grid.neighbourMean(p.x, p.y));
        next.clear();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            grid.at(ring[i].x, ring[i].y) = ringAlphas[i];
            grid.forEachUnknownNeighbour(ring[i].x, ring[i].y, [&](int x, int y) {
                grid.at(x, y) = kQueuedAlpha;
                next.push_back({x, y});
            });
        }
        ring.swap(next);
    }
    std::vector<float> alphas(std::size_t(width_) * std::size_t(height_));
    for (int y = top_; y < bottom(); ++y)
        for (int x = left_; x < right(); ++x) {
            const float alpha = grid.at(x, y);
            alphas[boxIndex(x, y)] = alpha == kUnknownAlpha ? 1.0f : alpha;
        }
    return alphas;
}
