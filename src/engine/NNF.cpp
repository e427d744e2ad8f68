// PatchMatch on one pyramid level: initialisation, propagation and the shrinking random search.
// Target pixels whose source patch holds no hole pixel are settled at once as the identity, so the
// search effort goes to the band around the hole. Progress is reported after every scanned row.
#include "engine/NNF.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/CImageInpainterBase.h"
#include "engine/UpscaledField.h"
#include "engine/Xorshf96.h"

std::atomic<int> NNF::instances{0};

NNF::NNF(MaskedImageExtPtr target, MaskedImageExtPtr source, int radius)
    : target_(target), source_(source), radius_(radius), width_(target->width()),
      height_(target->height()),
      entries_(new entry_t[static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)])
{
    // Unset entries read as x = -1, y = -1, distance -1.
    std::memset(entries_.get(), 0xFF,
                sizeof(entry_t) * static_cast<std::size_t>(width_) *
                    static_cast<std::size_t>(height_));
    ++instances;
}

NNF::~NNF()
{
    --instances;
}

int NNF::distance(int x, int y, int xp, int yp) const
{
    // The limit sits above the largest distance, so the sum is never cut short and the full
    // distance comes back.
    return distanceBelow(x, y, xp, yp, MaskedImageExt::kMaxDistance + 1);
}

int NNF::distanceBelow(int x, int y, int xp, int yp, int limit) const
{
    return MaskedImageExt::_distance(*target_, x, y, *source_, xp, yp, radius_, limit);
}

void NNF::randomize()
{
    // The source's run list is rebuilt before drawing. When the source has no clear pixel, the
    // first draw raises ExceptionCannotInpaint.
    source_->commit_changes();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const MaskedImageExt::Point point = source_->getRandomPoint();
            entry(x, y) = {point.x, point.y, distance(x, y, point.x, point.y)};
        }
        // Each row reports width steps, so a full call adds width * height, matching
        // initialize_ProgressCalc.
        on_inpaint_progress_step(static_cast<uint64_t>(width_));
    }
}

// The matches are kept and only their distances recomputed. Entries still at -1, -1 get 65535,
// because their centre lies outside the source.
void NNF::initialize()
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            entry_t& current = entry(x, y);
            current.distance = distance(x, y, current.x, current.y);
        }
        on_inpaint_progress_step(static_cast<uint64_t>(width_));
    }
}

// Each fine pixel takes the match of the coarse cell it falls in, scaled up. With a coarse width
// of 50 and a fine width of 100, fx = 2: pixel x = 7 reads coarse column 3, and a coarse match x
// of 10 becomes 20.
void NNF::initialize(const NNF& coarser)
{
    const float fx = static_cast<float>(width_) / static_cast<float>(coarser.width_);
    const float fy = static_cast<float>(height_) / static_cast<float>(coarser.height_);
    for (int y = 0; y < height_; ++y) {
        const int coarseY =
            std::min(coarser.height_ - 1, static_cast<int>(static_cast<float>(y) / fy));
        for (int x = 0; x < width_; ++x) {
            const int coarseX =
                std::min(coarser.width_ - 1, static_cast<int>(static_cast<float>(x) / fx));
            const entry_t& coarse = coarser.entry(coarseX, coarseY);
            const int matchX = static_cast<int>(static_cast<float>(coarse.x) * fx);
            const int matchY = static_cast<int>(static_cast<float>(coarse.y) * fy);
            entry(x, y) = {matchX, matchY, distance(x, y, matchX, matchY)};
        }
        on_inpaint_progress_step(static_cast<uint64_t>(width_));
    }
}

void NNF::initializeUpscaled(const NNF& coarser)
{
    // Entries outside the overlap of both sizes keep what they held. No distance is recomputed
    // here, and the cancel is tested after every row instead of progress being reported.
    const UpscaledField upscaled(coarser, source_->width(), source_->height());
    const int rows = std::min(height_, upscaled.height());
    const int columns = std::min(width_, upscaled.width());
    for (int y = 0; y < rows; ++y) {
        entry_t* line = entries_.get() + index(0, y);
        for (int x = 0; x < columns; ++x)
            line[x] = upscaled(x, y);
        throw_if_inpaint_cancelled();
    }
}

void NNF::minimize(int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        // Only random-search wins are counted, so a pass whose random search finds nothing better
        // ends the loop. For passes = 5 ending at pass 1, the three passes left report 2 * 3 *
        // width * height steps, so the total still matches minimize_ProgressCalc.
        improvements_ = 0;
        scan(+1);
        scan(-1);
        if (improvements_ == 0) {
            const uint64_t skipped = 2ull * static_cast<uint64_t>(passes - pass - 1) *
                                     static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_);
            if (skipped > 0)
                on_inpaint_progress_step(skipped);
            return;
        }
    }
}

void NNF::scan(int direction)
{
    const bool forward = direction > 0;
    for (int step = 0; step < height_; ++step) {
        const int y = forward ? step : height_ - 1 - step;
        for (int column = 0; column < width_; ++column) {
            const int x = forward ? column : width_ - 1 - column;
            entry_t& current = entry(x, y);
            // The target position is read in the source. Where the source patch holds no hole
            // pixel, the entry becomes the identity match. A distance of 0 cannot be beaten, so it
            // is skipped.
            if (source_->contains(x, y) && source_->pixel(x, y).patchFlag == 0)
                current = {x, y, 0};
            else if (current.distance > 0)
                minimizeLink(x, y, direction);
        }
        on_inpaint_progress_step(static_cast<uint64_t>(width_));
    }
}

void NNF::minimizeLink(int x, int y, int direction)
{
    entry_t& current = entry(x, y);
    // Propagation: in a forward scan, a left neighbour matched to (10, 5) proposes (11, 5). The
    // pixel above proposes its match shifted one row down, and a backward scan mirrors both.
    const int fromX = x - direction;
    if (fromX >= 0 && fromX < width_) {
        const entry_t& neighbour = entry(fromX, y);
        tryCandidate(current, x, y, neighbour.x + direction, neighbour.y);
    }
    const int fromY = y - direction;
    if (fromY >= 0 && fromY < height_) {
        const entry_t& neighbour = entry(x, fromY);
        tryCandidate(current, x, y, neighbour.x, neighbour.y + direction);
    }
    // A source width plus height of at least 2 makes the first search radius at least 1, so the
    // span is never 0.
    if (source_->width() + source_->height() >= 2)
        randomSearch(current, x, y);
}

bool NNF::tryCandidate(entry_t& current, int x, int y, int cx, int cy)
{
    if (cx == current.x && cy == current.y)
        return false;
    // The current distance is the limit, so the patch sum stops once it can no longer win. Ties
    // are rejected and keep the existing match.
    const int candidateDistance = distanceBelow(x, y, cx, cy, current.distance);
    if (candidateDistance >= current.distance)
        return false;
    current = {cx, cy, candidateDistance};
    return true;
}

void NNF::randomSearch(entry_t& current, int x, int y)
{
    const int sourceWidth = source_->width();
    const int sourceHeight = source_->height();
    const int centreX = current.x;
    const int centreY = current.y;
    // The radius halves down to 1 around the match held on entry. With a source width plus height
    // of 300, the radii are 150, 75, 37, 18, 9, 4, 2 and 1: eight draws, each offset from -r to r
    // - 1, clamped to the source.
    for (int r = (sourceWidth + sourceHeight) / 2;; r /= 2) {
        const uint64_t span = 2 * static_cast<uint64_t>(r);
        const uint64_t drawX = xorshf96();
        const uint64_t drawY = xorshf96();
        const int cx = std::clamp(centreX + static_cast<int>(drawX % span) - r, 0, sourceWidth - 1);
        const int cy =
            std::clamp(centreY + static_cast<int>(drawY % span) - r, 0, sourceHeight - 1);
        if (tryCandidate(current, x, y, cx, cy))
            ++improvements_;
        if (r == 1)
            break;
    }
}

void NNF::initialize_ProgressCalc(uint64_t& total, int width, int height)
{
    // Adds the steps of one initialize or randomize pass, one per field entry.
    total += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

void NNF::minimize_ProgressCalc(uint64_t& total, int width, int height, int passes)
{
    // Adds two full scans per pass, the same amount minimize reports or skips.
    total += static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
             static_cast<uint64_t>(passes) * 2;
}
