#pragma once
// The nearest-neighbour field of the multi-scale filler: for every pixel of a target image, the
// position of the most similar patch found so far in a source image and its patch distance. It is
// filled at random or from a coarser field, then improved by PatchMatch: propagation from the
// neighbours already visited and a random search whose window halves each round.
//
// All field work runs on the engine's thread and reports progress in rows; voting threads only read
// a finished field.
#include <atomic>
#include <cstdint>
#include <memory>

#include <loki/SmartPtr.h>

#include "engine/MaskedImageExt.h"

class NNF;
using NNFPtr = Loki::SmartPtr<NNF>;

class NNF {
public:
    // One target pixel's match: source position and patch distance (0-65535, -1 when unset).
    // Coordinates are 32-bit: a stack of tall frames easily passes 32767 rows.
    struct entry_t {
        int32_t x;
        int32_t y;
        int32_t distance;
    };

    // Live fields, for the driver's log line.
    static std::atomic<int> instances;

    NNF(MaskedImageExtPtr target, MaskedImageExtPtr source, int radius);
    NNF(const NNF&) = delete;
    NNF& operator=(const NNF&) = delete;
    ~NNF();

    int width() const { return width_; }
    int height() const { return height_; }
    int radius() const { return radius_; }
    MaskedImageExt& target() const { return *target_; }
    MaskedImageExt& source() const { return *source_; }
    MaskedImageExtPtr targetPtr() const { return target_; }
    MaskedImageExtPtr sourcePtr() const { return source_; }

    entry_t& entry(int x, int y) { return entries_[index(x, y)]; }
    const entry_t& entry(int x, int y) const { return entries_[index(x, y)]; }
    const entry_t* row(int y) const { return entries_.get() + index(0, y); }

    // Random-search improvements of the current pass of minimize.
    int improvements() const { return improvements_; }

    // Patch distance between target (x, y) and source (xp, yp).
    int distance(int x, int y, int xp, int yp) const;
    // The same distance when it is below limit; otherwise some value of at least limit, found
    // without finishing the sum once it shows the limit is reached.
    int distanceBelow(int x, int y, int xp, int yp, int limit) const;

    // Every entry a random clear source pixel.
    void randomize();
    // Recomputes every entry's distance from its match.
    void initialize();
    // Entries taken from a field of another size, matches scaled, distances recomputed.
    void initialize(const NNF& coarser);
    // Entries filled block-wise from a smaller field (see UpscaledField), keeping its distances;
    // reports no progress.
    void initializeUpscaled(const NNF& coarser);

    // PatchMatch passes, each a forward and a backward scan; stops early after a pass whose random
    // search improved nothing.
    void minimize(int passes);
    // Improves one entry; direction is +1 on forward scans and -1 on backward scans.
    void minimizeLink(int x, int y, int direction);

    static void initialize_ProgressCalc(uint64_t& total, int width, int height);
    static void minimize_ProgressCalc(uint64_t& total, int width, int height, int passes);

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    // Measures candidate (cx, cy) unless it is the current match; takes it when strictly closer.
    bool tryCandidate(entry_t& current, int x, int y, int cx, int cy);
    void randomSearch(entry_t& current, int x, int y);
    void scan(int direction);

    MaskedImageExtPtr target_;
    MaskedImageExtPtr source_;
    int radius_;
    int width_;
    int height_;
    std::unique_ptr<entry_t[]> entries_;
    int improvements_ = 0;
};
