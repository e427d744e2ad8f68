// A node of the image graph that keeps the pixels of the node under it once they are computed,
// so that later renders (of later graphs holding this same node) copy them instead of computing
// them again. The filters put one over each expensive intermediate (a wide blur, a whole tonal
// adjustment) and hand out the same node while the inputs stay the same; redrawing after a change
// further down the chain then reads the kept pixels.
//
// Pixels are kept in square blocks on a fixed grid, so renders tiled differently still share them;
// a region already kept asks nothing of the node under it. All memo nodes share one memory budget:
// when it is full the pixels of the memo used longest ago are dropped (they are computed again if
// asked for). Nodes are immutable, so kept pixels never go stale.
#pragma once

#include "platform/ci/Image.h"
#include "platform/ci/detail/Node.h"

#include <cstddef>
#include <memory>

class PixelMemoNode final : public ci::detail::Node {
public:
    static constexpr int kBlockSize = 256;

    enum class Timing {
        WhenAsked,     // blocks are computed by the tiles that need them
        BeforeTheTiles // a small intermediate read with wide margins by every tile: a render
                       // computes what it needs of it first, once (see Node::keepDuringRender)
    };

    // The image with its pixels kept once computed; a null image stays null.
    static ci::Image remembered(const ci::Image& image, Timing timing = Timing::WhenAsked);

    // The most bytes all memos keep together; changing it drops what no longer fits.
    static void setMemoryBudget(std::size_t bytes);
    static std::size_t memoryBudget();
    static std::size_t bytesInUse();

    explicit PixelMemoNode(ci::detail::NodePtr input);
    ~PixelMemoNode() override;

    // Whole blocks of every part of region not kept yet; empty when all of it is kept.
    ci::PixelRect regionOfInterest(int index, const ci::PixelRect& region) const override;
    void render(const ci::PixelRect& region, ci::detail::PixelBuffer& out,
                const std::vector<ci::detail::PixelBuffer>& inputs) const override;

    // Whether every pixel of region is kept (for tests and the benchmarks).
    bool keeps(const ci::PixelRect& region) const;

    struct Store;

private:
    std::shared_ptr<Store> store_;
};
