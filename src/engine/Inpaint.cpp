// Expectation-maximisation over the pyramid, the similarity-weighted vote and the final full-size
// pass of the multi-scale filler.
//
// A vote writes each target pixel from the matches of the field entries whose patches cover it;
// every pixel is computed on its own, so row ranges run on TBB workers in any order with the same
// result. The final pass votes the hole pixels of the work window from the window itself: the
// field it needs is read straight from the finest level's field block by block, and the votes
// are kept aside until all are made, so no full-size field or copy of the window is needed. The
// coarse levels get the most rounds (up to 10 x 7 field passes), the finest one round of one pass.
//
// A hole thinner than the shrinking factor would vanish from the shrunk work image, and its pixels
// would be voted back from themselves: when the work image leaves any hole pixel without a hole
// in its patch, it is shrunk again with every block that holds a hole pixel kept as a hole.
#include "engine/Inpaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "engine/Timer.h"
#include "engine/UpscaledField.h"

namespace {

// Widest work image at qualities up to medium, in pixels.
constexpr float kLowQualityWorkWidth = 1024.0f;
// Half-width of the filter that shrinks the window to the work width.
constexpr float kWorkDownsampleHalfWidth = 1.0f;
// Patch radius of the final full-size vote.
constexpr int kFinalVoteRadius = 1;

// Adds one source pixel to an accumulator when it lies inside the source and is clear.
inline void vote(Inpaint::vote_t& accumulator, const MaskedImageExt& source, int x, int y,
                 float weight)
{
    if (!source.contains(x, y))
        return;
    const MaskedImage::pixel_t& p = source.pixel(x, y);
    if (p.state != MaskedImage::CLEAR)
        return;
    accumulator.red += p.red * weight;
    accumulator.green += p.green * weight;
    accumulator.blue += p.blue * weight;
    accumulator.gradientX += static_cast<float>(p.gradientX) * weight;
    accumulator.gradientY += static_cast<float>(p.gradientY) * weight;
    accumulator.weight += weight;
}

// Writes an accumulator's weighted average into a pixel, in whole numbers; a pixel without votes
// is left as it is.
inline void writeVoteTo(const Inpaint::vote_t& accumulator, MaskedImage::pixel_t& p)
{
    if (!(accumulator.weight > 0.0f))
        return;
    p.red = std::trunc(accumulator.red / accumulator.weight);
    p.green = std::trunc(accumulator.green / accumulator.weight);
    p.blue = std::trunc(accumulator.blue / accumulator.weight);
    p.gradientX = static_cast<uint8_t>(accumulator.gradientX / accumulator.weight);
    p.gradientY = static_cast<uint8_t>(accumulator.gradientY / accumulator.weight);
    p.state = MaskedImage::CLEAR;
}

inline void writeVote(const Inpaint::vote_t& accumulator, MaskedImageExt& target, int x, int y)
{
    if (target.contains(x, y))
        writeVoteTo(accumulator, target.pixel(x, y));
}

// The votes for target pixel (x, y) of a field of fieldWidth x fieldHeight entries, read through
// entryAt(x, y): one accumulator, or four for the 2 x 2 block of an upscaled vote.
template <class EntryAt>
void collectVotes(const EntryAt& entryAt, int fieldWidth, int fieldHeight, int x, int y, int radius,
                  const MaskedImageExt& source, bool upscaled, Inpaint::vote_t (&votes)[4])
{
    const std::array<float, 65536>& similarity = MaskedImageExt::similarity;
    const int dy0 = std::max(-radius, -y);
    const int dy1 = std::min(radius, fieldHeight - 1 - y);
    const int dx0 = std::max(-radius, -x);
    const int dx1 = std::min(radius, fieldWidth - 1 - x);
    for (int dy = dy0; dy <= dy1; ++dy) {
        for (int dx = dx0; dx <= dx1; ++dx) {
            const NNF::entry_t match = entryAt(x + dx, y + dy);
            const int sx = match.x - dx;
            const int sy = match.y - dy;
            // An entry never set has no match to vote with.
            if (!source.contains(sx, sy) || match.distance < 0)
                continue;
            const float weight = similarity[static_cast<std::size_t>(match.distance)];
            if (!upscaled) {
                vote(votes[0], source, sx, sy, weight);
                continue;
            }
            vote(votes[0], source, 2 * sx, 2 * sy, weight);
            vote(votes[1], source, 2 * sx + 1, 2 * sy, weight);
            vote(votes[2], source, 2 * sx, 2 * sy + 1, weight);
            vote(votes[3], source, 2 * sx + 1, 2 * sy + 1, weight);
        }
    }
}

// TBB body of a vote: hands each range of target rows to VoteForPixelsBand.
struct tbb_vote_for_pixels_t {
    const Inpaint& engine;
    const NNF& field;
    MaskedImageExt& target;
    const MaskedImageExt& source;
    bool upscaled;
    int radius;

    void operator()(const tbb::blocked_range<int>& rows) const
    {
        if (CImageInpainterBase::is_cancel_requested())
            return;
        engine.VoteForPixelsBand(rows.begin(), rows.end(), field, target, source, upscaled, radius);
    }
};

double megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / 1048576.0;
}

} // namespace

Inpaint::Inpaint(int width, int height, int windowWidth, int windowHeight, int frames,
                 unsigned char* cancel, InpaintProgressCallback callback, void* context)
    : CImageInpainterBase(width, height, windowWidth, windowHeight, frames, cancel, callback,
                          context)
{
}

void Inpaint::set_params(int radius, bool gradients, float s)
{
    maxRadius_ = radius;
    gradients_ = gradients;
    s_ = s;
    MaskedImageExt::use_gradients = gradients;
}

MaskedImagePtr Inpaint::createImage(int width, int height)
{
    return MaskedImagePtr(new MaskedImageExt(width, height * frames_));
}

int Inpaint::workWidth(float quality, int fullWidth)
{
    const float c = std::max(0.0f, (quality - QUALITY_MEDIUM) / (QUALITY_HIGH - QUALITY_MEDIUM));
    return static_cast<int>((1.0f - c) * kLowQualityWorkWidth + static_cast<float>(fullWidth) * c);
}

int Inpaint::levelRadius(float quality, int maxRadius, int level, int coarsestLevel)
{
    // A one-level pyramid has no level fraction: it counts as the finest level.
    const int levelShare = coarsestLevel > 0 ? maxRadius * level / coarsestLevel : 0;
    const auto r = static_cast<float>(maxRadius);
    if (quality > QUALITY_MEDIUM) {
        const float t = (quality - 0.5f) / 0.5f;
        const auto coarseRadius =
            static_cast<float>(std::max(maxRadius - levelShare + 1, maxRadius / 2));
        return static_cast<int>((1.0f - t) * r + coarseRadius * t);
    }
    const float t = quality / 0.5f;
    const auto k = static_cast<float>(levelShare + 1);
    return static_cast<int>(r * t + (1.0f - t) * k);
}

int Inpaint::emRounds(int level)
{
    return std::min(10, 3 * level + 1);
}

int Inpaint::fieldPasses(int level)
{
    return std::min(7, 2 * level + 1);
}

MaskedImagePtr Inpaint::inpaint()
{
    std::printf("inpaint started\n");
    std::srand(0);
    // The window's pixels are taken over, not copied: the engine image is not needed any more.
    MaskedImageExtPtr full(new MaskedImageExt(std::move(*getImage())));
    dropImage();
    throw_if_cancel();

    workImage_ = shrunkWorkImage(full);
    // A window without a single usable pixel gives nothing to copy from.
    if (!workImage_)
        throw ExceptionCannotInpaint();

    buildPyramid(workImage_);
    startProgress();

    const int coarsest = static_cast<int>(pyramid_.size()) - 1;
    MaskedImageExtPtr output;
    for (int level = coarsest; level >= 0; --level) {
        std::printf("\n*** Processing -  Zoom: %u ***\n", 1u << level);
        const int radius = levelRadius(quality_, maxRadius_, level, coarsest);
        const MaskedImageExt& levelImage = *pyramid_[static_cast<std::size_t>(level)];
        std::printf("initialize NNF %dx%d (radius %d)...\n", levelImage.width(),
                    levelImage.height(), radius);
        initializeLevelField(level, radius, output);
        output = OptimizeLevel(level, radius);
    }
    return MaskedImagePtr(finalPass(full));
}

MaskedImageExtPtr Inpaint::shrunkWorkImage(const MaskedImageExtPtr& full)
{
    const int fullWidth = full->width();
    const int workImageWidth = workWidth(quality_, fullWidth);
    if (workImageWidth >= fullWidth)
        return full;
    const auto workImageHeight =
        static_cast<int>(static_cast<int64_t>(full->height()) * workImageWidth / fullWidth);
    MaskedImageExtPtr work =
        full->downsample<MaskedImageExt>(workImageWidth, workImageHeight, kWorkDownsampleHalfWidth);
    const int finestRadius = levelRadius(quality_, maxRadius_, 0, 1);
    if (!work || reachesEveryHolePixel(*full, *work, finestRadius))
        return work;
    std::printf("thin hole: shrinking with the holes kept\n");
    return full->downsample<MaskedImageExt>(workImageWidth, workImageHeight,
                                            kWorkDownsampleHalfWidth,
                                            MaskedImage::HoleRule::keepHoles);
}

bool Inpaint::reachesEveryHolePixel(const MaskedImageExt& full, MaskedImageExt& work, int radius)
{
    // The finest level settles pixels without a hole in their patch as their own match, and the
    // final pass gives each full-size pixel the match of its block.
    markPatchesHoldingHoles(work, radius);
    const std::vector<int> columns = UpscaledField::blocks(full.width(), work.width());
    const std::vector<int> rows = UpscaledField::blocks(full.height(), work.height());
    for (int y = 0; y < full.height(); ++y) {
        const MaskedImage::pixel_t* line = full.row(y);
        const MaskedImage::pixel_t* blocks = work.row(rows[static_cast<std::size_t>(y)]);
        for (int x = 0; x < full.width(); ++x) {
            if (line[x].state == MaskedImage::MASKED &&
                blocks[columns[static_cast<std::size_t>(x)]].patchFlag == 0)
                return false;
        }
        throw_if_cancel();
    }
    return true;
}

void Inpaint::buildPyramid(const MaskedImageExtPtr& work)
{
    std::printf("build pyramid of images...\n");
    pyramid_.clear();
    pyramid_.push_back(work);
    std::printf("%ux%u\n", work->width(), work->height());
    std::size_t bytes = work->pixelCount() * sizeof(MaskedImage::pixel_t);
    while (maxRadius_ < pyramid_.back()->width() && maxRadius_ < pyramid_.back()->height()) {
        const MaskedImageExt& last = *pyramid_.back();
        MaskedImageExtPtr next =
            last.downsample<MaskedImageExt>(last.width() / 2, last.height() / 2, s_);
        if (!next)
            break;
        pyramid_.push_back(next);
        std::printf("%ux%u\n", next->width(), next->height());
        bytes += next->pixelCount() * sizeof(MaskedImage::pixel_t);
    }
    std::printf("%f MB\n", megabytes(bytes));
}

void Inpaint::startProgress()
{
    reset_progress();
    inpaint_ProgressCalc(progress_max, pyramid_);
    progress_step = progress_max / 1000;
    std::printf("PROGRESS MAX: %llu\n", static_cast<unsigned long long>(progress_max));
}

void Inpaint::inpaint_ProgressCalc(uint64_t& total, const std::vector<MaskedImageExtPtr>& pyramid)
{
    std::printf("PROGRESS CALC BEGIN\n");
    for (std::size_t level = 0; level < pyramid.size(); ++level)
        OptimizeLevel_ProgressCalc(total, pyramid[level]->width(), pyramid[level]->height(),
                                   static_cast<int>(level));
    std::printf("PROGRESS CALC END\n");
}

void Inpaint::OptimizeLevel_ProgressCalc(uint64_t& total, int width, int height, int level)
{
    NNF::initialize_ProgressCalc(total, width, height);
    for (int round = 0; round < emRounds(level); ++round) {
        NNF::minimize_ProgressCalc(total, width, height, fieldPasses(level));
        VoteForPixels_ProgressCalc(total);
    }
}

void Inpaint::VoteForPixels_ProgressCalc(uint64_t&)
{
}

void Inpaint::initializeLevelField(int level, int radius, const MaskedImageExtPtr& previousOutput)
{
    const MaskedImageExtPtr& levelImage = pyramid_[static_cast<std::size_t>(level)];
    if (level == static_cast<int>(pyramid_.size()) - 1) {
        NNFPtr field(new NNF(levelImage->copy(), levelImage, radius));
        field_ = field;
        field_->randomize();
        return;
    }
    NNFPtr field(new NNF(previousOutput, levelImage, radius));
    field->initialize(*field_);
    field_ = field;
}

MaskedImageExtPtr Inpaint::OptimizeLevel(int level, int radius)
{
    const int rounds = emRounds(level);
    const int passes = fieldPasses(level);
    std::printf("EM loop (em = %d, nnf = %d) : ", rounds, passes);
    NNF& field = *field_;
    markPatchesHoldingHoles(field.source(), radius);
    for (int round = rounds; round >= 1; --round) {
        std::printf("%d ", round);
        std::fflush(stdout);
        field.minimize(passes);
        VoteForPixels(field, field.target(), field.source(), false, radius);
    }
    std::printf("\n");
    if (level == 0)
        return field.targetPtr();

    const MaskedImageExt& finer = *pyramid_[static_cast<std::size_t>(level - 1)];
    MaskedImageExtPtr upscaled =
        field.target().upscale<MaskedImageExt>(finer.width(), finer.height());
    VoteForPixels(field, *upscaled, finer, true, radius);
    return upscaled;
}

void Inpaint::markPatchesHoldingHoles(MaskedImageExt& image, int radius)
{
    // Counts of hole pixels within the radius along each row, then summed down the columns: the
    // same answer as containsMasked for every pixel, in time independent of the radius.
    const int width = image.width();
    const int height = image.height();
    std::vector<int> rowCounts(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const MaskedImage::pixel_t* line = image.row(y);
        int* counts =
            rowCounts.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int inWindow = 0;
        for (int x = 0; x < std::min(width, radius); ++x)
            inWindow += line[x].state == MaskedImage::MASKED;
        for (int x = 0; x < width; ++x) {
            if (x + radius < width)
                inWindow += line[x + radius].state == MaskedImage::MASKED;
            if (x - radius - 1 >= 0)
                inWindow -= line[x - radius - 1].state == MaskedImage::MASKED;
            counts[x] = inWindow;
        }
    }
    std::vector<int> columnWindow(static_cast<std::size_t>(width), 0);
    const auto rowOf = [&](int y) {
        return rowCounts.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    };
    for (int y = 0; y < std::min(height, radius); ++y)
        for (int x = 0; x < width; ++x)
            columnWindow[static_cast<std::size_t>(x)] += rowOf(y)[x];
    for (int y = 0; y < height; ++y) {
        const int* entering = y + radius < height ? rowOf(y + radius) : nullptr;
        const int* leaving = y - radius - 1 >= 0 ? rowOf(y - radius - 1) : nullptr;
        MaskedImage::pixel_t* line = image.row(y);
        for (int x = 0; x < width; ++x) {
            int& window = columnWindow[static_cast<std::size_t>(x)];
            if (entering)
                window += entering[x];
            if (leaving)
                window -= leaving[x];
            line[x].patchFlag = window > 0 ? 1 : 0;
        }
        throw_if_cancel();
    }
}

void Inpaint::VoteForPixels(const NNF& field, MaskedImageExt& target, const MaskedImageExt& source,
                            bool upscaled, int radius) const
{
    tbb::parallel_for(tbb::blocked_range<int>(0, field.height()),
                      tbb_vote_for_pixels_t{*this, field, target, source, upscaled, radius},
                      tbb::auto_partitioner());
    throw_if_cancel();
}

void Inpaint::VoteForPixelsBand(int firstRow, int endRow, const NNF& field, MaskedImageExt& target,
                                const MaskedImageExt& source, bool upscaled, int radius) const
{
    const auto entryAt = [&field](int x, int y) -> const NNF::entry_t& { return field.row(y)[x]; };
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < field.width(); ++x) {
            vote_t votes[4] = {};
            collectVotes(entryAt, field.width(), field.height(), x, y, radius, source, upscaled,
                         votes);
            if (!upscaled) {
                writeVote(votes[0], target, x, y);
                continue;
            }
            writeVote(votes[0], target, 2 * x, 2 * y);
            writeVote(votes[1], target, 2 * x + 1, 2 * y);
            writeVote(votes[2], target, 2 * x, 2 * y + 1);
            writeVote(votes[3], target, 2 * x + 1, 2 * y + 1);
        }
    }
}

MaskedImageExtPtr Inpaint::finalPass(const MaskedImageExtPtr& full)
{
    Timer timer;
    timer.start();
    std::vector<MaskedImageExt::Point> holes;
    MaskedImage::pixel_t* pixels = full->data();
    for (int y = 0; y < full->height(); ++y) {
        MaskedImage::pixel_t* line = full->row(y);
        for (int x = 0; x < full->width(); ++x)
            if (line[x].state == MaskedImage::MASKED)
                holes.push_back({x, y});
        throw_if_cancel();
    }
    for (std::size_t i = 0; i < full->pixelCount(); ++i)
        pixels[i].state = MaskedImage::CLEAR;
    throw_if_cancel();

    // Every hole pixel is computed from the values as they stood before this pass.
    const UpscaledField entryAt(*field_, full->width(), full->height());
    std::vector<MaskedImage::pixel_t> voted(holes.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, holes.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          if (is_cancel_requested())
                              return;
                          for (std::size_t i = range.begin(); i < range.end(); ++i) {
                              const MaskedImageExt::Point hole = holes[i];
                              vote_t votes[4] = {};
                              collectVotes(entryAt, full->width(), full->height(), hole.x, hole.y,
                                           kFinalVoteRadius, *full, false, votes);
                              voted[i] = full->pixel(hole.x, hole.y);
                              writeVoteTo(votes[0], voted[i]);
                          }
                      });
    throw_if_cancel();
    for (std::size_t i = 0; i < holes.size(); ++i)
        full->pixel(holes[i].x, holes[i].y) = voted[i];

    std::printf("done\n");
    std::printf("Finalize time: %f ms\n", timer.getElapsedTimeInMilliSec());
    std::printf("PROGRESS CUR: %llu\n", static_cast<unsigned long long>(progress_curr));
    return full;
}
