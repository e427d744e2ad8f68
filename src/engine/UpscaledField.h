#pragma once
// A nearest-neighbour field seen at a larger size, entry by entry: the lines of the larger field
// are shared out in blocks, one per line of the coarse field, and a pixel's match is its block's
// match scaled up, moved by the pixel's place in the block and cut to the field, with the block's
// distance. Reading entries this way gives the large field without storing it.
#include <vector>

#include "engine/NNF.h"

class UpscaledField {
public:
    // The coarse field seen at width x height; the coarse field must outlive this object.
    UpscaledField(const NNF& coarse, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    NNF::entry_t operator()(int x, int y) const;

    // For each of lineCount lines, the coarse line (of blockCount) whose entry it takes.
    static std::vector<int> blocks(int lineCount, int blockCount);

private:
    const NNF& coarse_;
    int width_;
    int height_;
    std::vector<int> columns_;
    std::vector<int> rows_;
};
