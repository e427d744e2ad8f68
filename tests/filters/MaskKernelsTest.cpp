// The mask kernels on small tables: marks are white on black, dabs white on transparent.
#include "canvas/filters/MaskKernels.h"

#include "RgbaTestSupport.h"

namespace {

// first is the dab or eraser; second is the mask it is applied to.
struct TwoMaskCase {
    const char* what;
    Rgba first;
    Rgba second;
    Rgba expected;
};

const Rgba opaqueBlack{0, 0, 0, 1};
const Rgba opaqueWhite{1, 1, 1, 1};
const Rgba transparent{0, 0, 0, 0};

// The expected values are the larger of the dab's colour and the mask's, made opaque. A half dab
// on black gives 0.5, and a dab of 0.2 over a mask of 0.6 leaves 0.6.
TEST(MaskKernels, ComposeTwoMasksIsTheUnionOfTheMarks)
{
    const TwoMaskCase cases[] = {
        {"half dab on black", {0.5f, 0.5f, 0.5f, 0.5f}, opaqueBlack, {0.5f, 0.5f, 0.5f, 1}},
        {"no dab keeps the mask", transparent, Rgba::opaqueGrey(0.3f), Rgba::opaqueGrey(0.3f)},
        {"weaker dab keeps the stronger mark",
         {0.2f, 0.2f, 0.2f, 0.2f},
         Rgba::opaqueGrey(0.6f),
         Rgba::opaqueGrey(0.6f)},
        {"white wins", opaqueWhite, Rgba::opaqueGrey(0.6f), opaqueWhite},
        {"same mask twice", Rgba::opaqueGrey(0.4f), Rgba::opaqueGrey(0.4f), Rgba::opaqueGrey(0.4f)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(MaskKernels::composeTwoMasks(c.first, c.second), c.expected))
            << c.what;
}

// The expected values fit 1 − (1 − a)(1 − b): 0.5 with 0.5 gives 0.75, black adds nothing and
// white gives white. A transparent dab leaves the mask unchanged.
TEST(MaskKernels, MergeTwoMasksAddsAndSaturates)
{
    const TwoMaskCase cases[] = {
        {"two halves", Rgba::opaqueGrey(0.5f), Rgba::opaqueGrey(0.5f), Rgba::opaqueGrey(0.75f)},
        {"black adds nothing", opaqueBlack, Rgba::opaqueGrey(0.3f), Rgba::opaqueGrey(0.3f)},
        {"white saturates", opaqueWhite, Rgba::opaqueGrey(0.3f), opaqueWhite},
        {"transparent dab", transparent, Rgba::opaqueGrey(0.3f), Rgba::opaqueGrey(0.3f)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(MaskKernels::mergeTwoMasks(c.first, c.second), c.expected)) << c.what;
}

// The mask is scaled by 1 − the eraser's colour: 0.8 × (1 − 0.25) is 0.6, and a white eraser gives
// black. An eraser value of 2 acts as 1. A transparent mask stays transparent, whatever the
// eraser.
TEST(MaskKernels, EraseFilterRemovesMarksInProportionToTheEraser)
{
    const TwoMaskCase cases[] = {
        {"full eraser clears", opaqueWhite, Rgba::opaqueGrey(0.8f), opaqueBlack},
        {"quarter-strength dab",
         {0.25f, 0.25f, 0.25f, 0.25f},
         Rgba::opaqueGrey(0.8f),
         Rgba::opaqueGrey(0.6f)},
        {"no dab keeps the mask", transparent, Rgba::opaqueGrey(0.8f), Rgba::opaqueGrey(0.8f)},
        {"black lasso area keeps the mask", opaqueBlack, Rgba::opaqueGrey(0.8f),
         Rgba::opaqueGrey(0.8f)},
        {"outside the mask stays transparent", opaqueWhite, transparent, transparent},
        {"an eraser above white counts as white",
         {2, 2, 2, 1},
         Rgba::opaqueGrey(0.8f),
         opaqueBlack},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(MaskKernels::eraseFilter(c.first, c.second), c.expected)) << c.what;
}

// Ids are 0.25 apart and the tolerance of 0.1125 is less than half of that step, so neighbouring
// ids are rejected. The id is compared as a plain colour: 0.25 at alpha 0.5 is 0.5, which is id 2.
// The output must be exactly opaque white or opaque black.
TEST(MaskKernels, SmartSelectionPicksOneSegmentOfTheIdImage)
{
    // Four segments: id i is stored as i / 4; the callers ask with tolerance 0.45 / 4.
    const float segments = 4;
    const float tolerance = 0.45f / segments;
    struct Case {
        const char* what;
        Rgba idPixel;
        float wanted;
        bool selected;
    };
    const Case cases[] = {
        {"the segment itself", Rgba::opaqueGrey(2 / segments), 2 / segments, true},
        {"the next id", Rgba::opaqueGrey(3 / segments), 2 / segments, false},
        {"the previous id", Rgba::opaqueGrey(1 / segments), 2 / segments, false},
        {"segment 0", Rgba::opaqueGrey(0), 0, true},
        {"premultiplied at half alpha", {0.25f, 0.25f, 0.25f, 0.5f}, 2 / segments, true},
    };
    for (const auto& c : cases) {
        const Rgba out = MaskKernels::smartSelection(c.idPixel, c.wanted, tolerance);
        EXPECT_EQ(out, Rgba::opaqueGrey(c.selected ? 1.0f : 0.0f)) << c.what;
    }
}

} // namespace
