#pragma once
// The multi-scale PatchMatch filler of erase methods 1 and 2. It fills the hole by
// expectation-maximisation over an image pyramid: on each level a nearest-neighbour field is
// improved and the target is rebuilt by similarity-weighted votes of the matched source patches;
// each level's result seeds the next finer one, and a last 3 x 3 vote fills the hole pixels of the
// full-size work window from the final field. The quality decides how far the window is shrunk
// before the pyramid is built and how the patch radius varies over the levels.
//
// Field work, progress steps and raising the cancel run on the engine's thread; votes spread
// disjoint row ranges of the target over TBB workers, which leave their rows once the cancel byte
// is set.
#include <cstdint>
#include <vector>

#include "engine/CImageInpainterBase.h"
#include "engine/MaskedImageExt.h"
#include "engine/NNF.h"

class Inpaint : public CImageInpainterBase {
public:
    // One target pixel's running vote: weighted sums of colour and gradients, and of the weights.
    struct vote_t {
        float red;
        float green;
        float blue;
        float gradientX;
        float gradientY;
        float weight;
    };

    Inpaint(int width, int height, int windowWidth, int windowHeight, int frames,
            unsigned char* cancel, InpaintProgressCallback callback, void* context);

    // Maximum patch radius, gradients in the patch distance, and the downsampling half-width.
    void set_params(int radius, bool gradients, float s);

    MaskedImagePtr inpaint() override;
    // A MaskedImageExt of width x (height x frames).
    MaskedImagePtr createImage(int width, int height) override;

    // Rounds of field search and votes on one pyramid level; returns the level's output.
    MaskedImageExtPtr OptimizeLevel(int level, int radius);

    // Votes every row of the field's target, row ranges spread over worker threads. In upscaled
    // mode the target is twice the field's size and each match votes for a 2 x 2 block.
    void VoteForPixels(const NNF& field, MaskedImageExt& target, const MaskedImageExt& source,
                       bool upscaled, int radius) const;
    void VoteForPixelsBand(int firstRow, int endRow, const NNF& field, MaskedImageExt& target,
                           const MaskedImageExt& source, bool upscaled, int radius) const;

    // The whole run's work in progress units, for the given pyramid.
    static void inpaint_ProgressCalc(uint64_t& total,
                                     const std::vector<MaskedImageExtPtr>& pyramid);
    static void OptimizeLevel_ProgressCalc(uint64_t& total, int width, int height, int level);
    static void VoteForPixels_ProgressCalc(uint64_t& total);

    // Width the pyramid starts at: at most 1024 up to quality 0.5, growing to the full width at 1.
    static int workWidth(float quality, int fullWidth);
    // Patch radius of a level, from the maximum radius and the pyramid's coarsest level.
    static int levelRadius(float quality, int maxRadius, int level, int coarsestLevel);
    // Expectation-maximisation rounds and field passes per round of a level.
    static int emRounds(int level);
    static int fieldPasses(int level);

    const std::vector<MaskedImageExtPtr>& pyramid() const { return pyramid_; }

private:
    // The window shrunk to the work width, or the window itself when it is no wider.
    MaskedImageExtPtr shrunkWorkImage(const MaskedImageExtPtr& full);
    // Whether every hole pixel of the window has a hole in its block's patch of the given radius
    // in the work image (which gets its patch flags for that radius).
    static bool reachesEveryHolePixel(const MaskedImageExt& full, MaskedImageExt& work, int radius);
    void buildPyramid(const MaskedImageExtPtr& full);
    void startProgress();
    void initializeLevelField(int level, int radius, const MaskedImageExtPtr& previousOutput);
    static void markPatchesHoldingHoles(MaskedImageExt& image, int radius);
    MaskedImageExtPtr finalPass(const MaskedImageExtPtr& full);

    MaskedImageExtPtr workImage_;
    NNFPtr field_;
    bool gradients_ = false;
    int maxRadius_ = -1;
    float s_ = 1.0f;
    std::vector<MaskedImageExtPtr> pyramid_;
};
