// Pulls pixels through the graph for one region: asks each node's inputs for the regions the node
// names, fuses runs of per-pixel nodes so that a run is applied row by row on one buffer, and
// reads nodes kept for the current render from their buffers. One evaluator serves all tiles of
// a render at once (it holds no per-call state).
#pragma once

#include "platform/ci/detail/Node.h"
#include "platform/ci/detail/PixelBuffer.h"

#include <unordered_map>

namespace ci::detail {

// Pixels of the nodes a render keeps, each over all that the render needs of it.
using KeptBuffers = std::unordered_map<const Node*, PixelBuffer>;

class Evaluator {
public:
    explicit Evaluator(const KeptBuffers* kept = nullptr) : kept_(kept) {}

    // An owning buffer of node over region, transparent outside the node's domain.
    PixelBuffer evaluate(const Node& node, const PixelRect& region) const;
    // The same for reading only: may be a view of a kept buffer.
    PixelBuffer evaluateForReading(const Node& node, const PixelRect& region) const;
    // Writes node's pixels over region into out (which covers region).
    void evaluateInto(const Node& node, const PixelRect& region, PixelBuffer& out) const;

private:
    const PixelBuffer* keptBufferCovering(const Node& node, const PixelRect& region) const;
    bool isKept(const Node& node) const;
    void evaluatePerPixelRun(const Node& top, const PixelRect& inside, PixelBuffer& out) const;

    const KeptBuffers* kept_;
};

} // namespace ci::detail
