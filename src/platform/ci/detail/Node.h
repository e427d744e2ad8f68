// One node of the lazy image graph. A node knows its extent, its inputs, the region of each input
// it reads for a region of its own (regionOfInterest: the one place that says so), and how to
// make its pixels. Nodes are immutable once built and shared between images and threads.
//
// Three kinds of node:
//  - sources (no inputs) produce a row at a time with readRow;
//  - per-pixel nodes read each input at the output pixel only; the evaluator fuses runs of them
//    and applies the whole run row by row (processRow, in place on the row of input 0);
//  - area nodes (transforms, blurs, neighbourhood kernels) render a region from input buffers.
// Outside its domain (the pixels its extent touches) a node is transparent black, and the
// evaluator never asks a node for those pixels.
#pragma once

#include "platform/ci/PixelRect.h"
#include "platform/ci/Rect.h"
#include "platform/ci/detail/PixelBuffer.h"

#include <memory>
#include <vector>

namespace ci::detail {

class Node;
using NodePtr = std::shared_ptr<const Node>;

class Node {
public:
    enum class Kind { Source, PerPixel, Area };

    Node(Kind kind, const Rect& extent, std::vector<NodePtr> inputs);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Kind kind() const { return kind_; }
    const Rect& extent() const { return extent_; }
    const PixelRect& domain() const { return domain_; }
    const std::vector<NodePtr>& inputs() const { return inputs_; }

    // The region of input `index` needed to produce `region` (already inside the domain).
    virtual PixelRect regionOfInterest(int index, const PixelRect& region) const;

    // Sources: count pixels of row y from column x, written to out.
    virtual void readRow(int x, int y, int count, float* out) const;
    // Per-pixel nodes: pixels holds input 0 on entry and this node's result on return; others[i]
    // is the row of input i + 1 at the same pixels.
    virtual void processRow(float* pixels, const float* const* others, int count, int x,
                            int y) const;
    // Area nodes: fill region of out from buffers of each input over its region of interest.
    virtual void render(const PixelRect& region, PixelBuffer& out,
                        const std::vector<PixelBuffer>& inputs) const;

    // Marks a node whose pixels a render computes once, over all that the render needs, instead
    // of once per tile: intermediates read with wide margins (the small image of a large blur).
    void keepDuringRender() { keptDuringRender_ = true; }
    bool isKeptDuringRender() const { return keptDuringRender_; }
    // Whether this node or one under it is kept during a render.
    bool hasKeptNodes() const { return hasKeptNodes_; }

private:
    Kind kind_;
    Rect extent_;
    PixelRect domain_;
    std::vector<NodePtr> inputs_;
    bool keptDuringRender_ = false;
    bool hasKeptNodes_ = false;
};

} // namespace ci::detail
