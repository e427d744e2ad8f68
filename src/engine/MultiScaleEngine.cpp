// The driver's link to the multi-scale filler (methods 1 and 2): patch radius 4 with gradients,
// and a wider downsampling filter for method 2.
#include "engine/MultiScaleEngine.h"

#include "engine/Inpaint.h"
#include "engine/NNF.h"

namespace {

constexpr int MULTI_SCALE_PATCH_RADIUS = 4;
constexpr float FILTER_HALF_WIDTH_METHOD_2 = 2.5f;
constexpr float FILTER_HALF_WIDTH_DEFAULT = 1.0f;

} // namespace

std::unique_ptr<CImageInpainterBase> makeMultiScaleEngine(int method, int width, int height,
                                                          int windowWidth, int windowHeight,
                                                          int frames, unsigned char* cancel,
                                                          InpaintProgressCallback callback,
                                                          void* context)
{
    auto engine = std::make_unique<Inpaint>(width, height, windowWidth, windowHeight, frames,
                                            cancel, callback, context);
    engine->set_params(MULTI_SCALE_PATCH_RADIUS, true,
                       method == 2 ? FILTER_HALF_WIDTH_METHOD_2 : FILTER_HALF_WIDTH_DEFAULT);
    return engine;
}

int multiScaleFieldInstances()
{
    return NNF::instances.load();
}
