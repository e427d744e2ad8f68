#pragma once
// The canvas's mask: white marks on opaque black at working resolution. Its pixels live in an
// accumulator (made on the canvas's first layout), so brush dabs and lasso outlines are painted
// into pixels rather than stacked as a graph; the mask shown and erased is the accumulator's
// picture, or during a stroke the stroke's layer composed over the mask as it was at the press.
//
// The canvas, the brush strokes and the lasso change the mask only through this part. After a
// change made beside the accumulator, the mask is marked for a resync, which pours it back into
// the accumulator's pixels (the canvas's undoMask).
#include "platform/ci/Image.h"

#include <memory>

namespace ci {
class Accumulator;
class Filter;
} // namespace ci

class CanvasMask {
public:
    CanvasMask();
    ~CanvasMask();
    CanvasMask(const CanvasMask&) = delete;
    CanvasMask& operator=(const CanvasMask&) = delete;

    // The mask as shown and erased; null before the first layout and without marks to keep.
    const ci::Image& image() const { return image_; }
    // Replaces the mask, through the accumulator when there is one.
    void setImage(const ci::Image& image);
    // The canvas without marks: opaque black over the accumulator, or no mask without one.
    void clearMarks();
    // Takes the accumulator's picture as the mask (after dabs or an outline were painted).
    void readAccumulator();

    ci::Accumulator* accumulator() const { return accumulator_.get(); }
    const std::shared_ptr<ci::Accumulator>& sharedAccumulator() const { return accumulator_; }
    void setAccumulator(std::shared_ptr<ci::Accumulator> accumulator);
    // A new accumulator of the extent, opaque black with the old marks over it.
    void rebuildAccumulator(const ci::Rect& extent);

    // A stroke: the mask of the press is kept and the accumulator emptied for the stroke's dabs;
    // each step shows the stroke's layer over the kept mask; the release pours the composed mask
    // into the accumulator.
    void beginStroke();
    void showStrokeLayer(const ci::Image& layer, bool erase);
    void endStroke();
    const ci::Image& maskAtPress() const { return maskAtPress_; }
    void forgetMaskAtPress() { maskAtPress_ = {}; }

    // The accumulator's pixels are out of date; resync pours the mask back into them.
    void markForResync() { needsResync_ = true; }
    const ci::Image& resync();

    // Adds marks to a mask (`erase`: takes them out), as dabs and outlines are combined.
    ci::Filter& composite(bool erase) const;

private:
    std::shared_ptr<ci::Accumulator> accumulator_;
    ci::Image image_;
    ci::Image maskAtPress_;
    bool needsResync_ = false;
    std::unique_ptr<ci::Filter> compose_; // adds marks
    std::unique_ptr<ci::Filter> erase_;   // takes marks out
};
