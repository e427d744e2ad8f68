// The driver's link to the multi-scale filler (methods 1 and 2): patch radius 4 with gradients,
// and a wider downsampling filter for method 2.
#include "engine/MultiScaleEngine.h"

#include "engine/Inpaint.h"
#include "engine/NNF.h"

namespace {

constexpr int kMultiScalePatchRadius = 4;
constexpr float kFilterHalfWidthMethod2 = 2.5f;
constexpr float kFilterHalfWidthDefault = 1.0f;

} // namespace

// The caller owns the engine. The cancel byte, callback and context go unchanged to the Inpaint
// constructor.
std::unique_ptr<CImageInpainterBase> makeMultiScaleEngine(int method, int width, int height,
                                                          int windowWidth, int windowHeight,
                                                          int frames, unsigned char* cancel,
                                                          InpaintProgressCallback callback,
                                                          void* context)
{
    auto engine = std::make_unique<Inpaint>(width, height, windowWidth, windowHeight, frames,
                                            cancel, callback, context);
    // Only method 2 gets the half-width of 2.5; every other method value gets 1.0.
    engine->set_params(kMultiScalePatchRadius, true,
                       method == 2 ? kFilterHalfWidthMethod2 : kFilterHalfWidthDefault);
    return engine;
}

int multiScaleFieldInstances()
{
    // The count is read atomically, but fields may be created or destroyed right after it is read.
    return NNF::instances.load();
}
