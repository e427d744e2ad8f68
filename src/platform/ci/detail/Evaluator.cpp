// Region evaluation with fused per-pixel runs.
//
// A run is the longest chain top -> input 0 -> input 0 ... of per-pixel nodes that are not kept.
// Its base (the first node below the run) is written into the output buffer once; then, row by
// row, every node of the run is applied bottom to top while the row is still in cache. A node of
// the run leaves pixels outside its own domain transparent, so runs may mix extents (a crop in a
// colour chain, a composite over a larger background).
#include "platform/ci/detail/Evaluator.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

namespace {

constexpr int kChannels = PixelBuffer::kChannels;

void zeroPixels(float* row, int count)
{
    if (count > 0)
        std::memset(row, 0, std::size_t(count) * kChannels * sizeof(float));
}

// Zeroes the pixels of region that lie outside inside (inside is within region or empty).
void clearRegionOutside(PixelBuffer& out, const PixelRect& region, const PixelRect& inside)
{
    for (int y = region.y0; y < region.y1; ++y) {
        float* row = out.mutablePixel(region.x0, y);
        if (inside.isEmpty() || y < inside.y0 || y >= inside.y1) {
            zeroPixels(row, region.width());
            continue;
        }
        zeroPixels(row, inside.x0 - region.x0);
        zeroPixels(row + std::ptrdiff_t(inside.x1 - region.x0) * kChannels, region.x1 - inside.x1);
    }
}

void copyRows(const PixelBuffer& from, const PixelRect& rect, PixelBuffer& to)
{
    for (int y = rect.y0; y < rect.y1; ++y)
        std::memcpy(to.mutablePixel(rect.x0, y), from.pixel(rect.x0, y),
                    std::size_t(rect.width()) * kChannels * sizeof(float));
}

} // namespace

PixelBuffer Evaluator::evaluate(const Node& node, const PixelRect& region) const
{
    PixelBuffer out(region);
    evaluateInto(node, region, out);
    return out;
}

PixelBuffer Evaluator::evaluateForReading(const Node& node, const PixelRect& region) const
{
    const PixelBuffer* kept = keptBufferCovering(node, region);
    if (kept && kept->rect().contains(region))
        return PixelBuffer::viewOf(*kept, region);
    return evaluate(node, region);
}

bool Evaluator::isKept(const Node& node) const
{
    return kept_ && node.isKeptDuringRender() && kept_->count(&node) != 0;
}

const PixelBuffer* Evaluator::keptBufferCovering(const Node& node, const PixelRect& region) const
{
    if (!kept_ || !node.isKeptDuringRender())
        return nullptr;
    const auto found = kept_->find(&node);
    if (found == kept_->end())
        return nullptr;
    const PixelRect needed = region.intersected(node.domain());
    return found->second.rect().contains(needed) ? &found->second : nullptr;
}

void Evaluator::evaluateInto(const Node& node, const PixelRect& region, PixelBuffer& out) const
{
    const PixelRect inside = region.intersected(node.domain());
    clearRegionOutside(out, region, inside);
    if (inside.isEmpty())
        return;
    if (const PixelBuffer* kept = keptBufferCovering(node, inside)) {
        copyRows(*kept, inside, out);
        return;
    }
    switch (node.kind()) {
    case Node::Kind::Source:
        for (int y = inside.y0; y < inside.y1; ++y)
            node.readRow(inside.x0, y, inside.width(), out.mutablePixel(inside.x0, y));
        return;
    case Node::Kind::PerPixel:
        evaluatePerPixelRun(node, inside, out);
        return;
    case Node::Kind::Area: {
        std::vector<PixelBuffer> inputs;
        inputs.reserve(node.inputs().size());
        for (std::size_t i = 0; i < node.inputs().size(); ++i)
            inputs.push_back(
                evaluateForReading(*node.inputs()[i], node.regionOfInterest(int(i), inside)));
        node.render(inside, out, inputs);
        return;
    }
    }
}

void Evaluator::evaluatePerPixelRun(const Node& top, const PixelRect& inside,
                                    PixelBuffer& out) const
{
    std::vector<const Node*> run{&top};
    const Node* base = top.inputs().empty() ? nullptr : top.inputs().front().get();
    while (base && base->kind() == Node::Kind::PerPixel && !isKept(*base) &&
           !base->inputs().empty()) {
        run.push_back(base);
        base = base->inputs().front().get();
    }
    std::reverse(run.begin(), run.end());

    // The other inputs of every node of the run, over the same pixels.
    std::vector<std::vector<PixelBuffer>> others(run.size());
    std::size_t widestOthers = 0;
    for (std::size_t k = 0; k < run.size(); ++k) {
        const auto& inputs = run[k]->inputs();
        for (std::size_t i = 1; i < inputs.size(); ++i)
            others[k].push_back(evaluateForReading(*inputs[i], inside));
        widestOthers = std::max(widestOthers, others[k].size());
    }

    const bool baseIsRowSource = base && base->kind() == Node::Kind::Source && !isKept(*base);
    if (!base)
        clearRegionOutside(out, inside, PixelRect{});
    else if (!baseIsRowSource)
        evaluateInto(*base, inside, out);

    std::vector<const float*> otherRows(widestOthers);
    for (int y = inside.y0; y < inside.y1; ++y) {
        float* row = out.mutablePixel(inside.x0, y);
        if (baseIsRowSource) {
            const PixelRect span =
                PixelRect(inside.x0, y, inside.x1, y + 1).intersected(base->domain());
            zeroPixels(row, inside.width());
            if (!span.isEmpty())
                base->readRow(span.x0, y, span.width(),
                              row + std::ptrdiff_t(span.x0 - inside.x0) * kChannels);
        }
        for (std::size_t k = 0; k < run.size(); ++k) {
            const PixelRect span =
                PixelRect(inside.x0, y, inside.x1, y + 1).intersected(run[k]->domain());
            if (span.isEmpty()) {
                zeroPixels(row, inside.width());
                continue;
            }
            zeroPixels(row, span.x0 - inside.x0);
            zeroPixels(row + std::ptrdiff_t(span.x1 - inside.x0) * kChannels, inside.x1 - span.x1);
            for (std::size_t i = 0; i < others[k].size(); ++i)
                otherRows[i] = others[k][i].pixel(span.x0, y);
            run[k]->processRow(row + std::ptrdiff_t(span.x0 - inside.x0) * kChannels,
                               otherRows.data(), span.width(), span.x0, y);
        }
    }
}

} // namespace ci::detail
