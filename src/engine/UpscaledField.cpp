// A coarse field read at a larger size; see UpscaledField.h.
#include "engine/UpscaledField.h"

#include <algorithm>
#include <cstdint>

namespace {

// a x b / c in integers, the product taken in 64 bits so that large images cannot overflow it.
int scaled(int a, int b, int c)
{
    // Truncating division: scaled(100, 3, 7) is 300 / 7 = 42.
    return static_cast<int>(static_cast<int64_t>(a) * b / c);
}

} // namespace

UpscaledField::UpscaledField(const NNF& coarse, int width, int height)
    : coarse_(coarse), width_(width), height_(height), columns_(blocks(width, coarse.width())),
      rows_(blocks(height, coarse.height()))
{
}

NNF::entry_t UpscaledField::operator()(int x, int y) const
{
    // Example with coarse width 50 and width 100: x = 37 lies in column 18, whose block starts at
    // blockX = 36; a coarse match at x 10 scales to 20, and the pixel, one past its block's start,
    // gets 21, capped at 99.
    const int column = columns_[static_cast<std::size_t>(x)];
    const int row = rows_[static_cast<std::size_t>(y)];
    const NNF::entry_t& match = coarse_.entry(column, row);
    const int blockX = scaled(width_, column, coarse_.width());
    const int blockY = scaled(height_, row, coarse_.height());
    const int matchX = scaled(width_, match.x, coarse_.width());
    const int matchY = scaled(height_, match.y, coarse_.height());
    return {std::min(matchX + (x - blockX), width_ - 1),
            std::min(matchY + (y - blockY), height_ - 1), match.distance};
}

// Block b covers lines [lineCount x b / blockCount, lineCount x (b + 1) / blockCount); with fewer
// lines than blocks some ranges are empty, so those coarse lines are never read.
std::vector<int> UpscaledField::blocks(int lineCount, int blockCount)
{
    std::vector<int> result(static_cast<std::size_t>(std::max(0, lineCount)), 0);
    for (int block = 0; block < blockCount; ++block) {
        const int first = scaled(lineCount, block, blockCount);
        const int end = std::min(lineCount, scaled(lineCount, block + 1, blockCount));
        for (int line = first; line < end; ++line)
            result[static_cast<std::size_t>(line)] = block;
    }
    return result;
}
