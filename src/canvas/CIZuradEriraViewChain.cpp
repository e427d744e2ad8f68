// The canvas's display chain: the global adjustments and the retouch stages as the palette sets
// them, and the picture they compose with the mask for each mode, at working resolution for the
// view and at full size for bakes and results.
//
// The retouch chain's radius-like inputs follow the resolution they are drawn at, so the preview
// matches the baked picture.
#include "canvas/CIZuradEriraView.h"

#include "canvas/AdjustmentChain.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasMask.h"
#include "canvas/CanvasSurface.h"

namespace {

// Opacity of the red overlay of erase marks (mode 0) and of the retouch area (mode 2).
constexpr float kEraseOverlayOpacity = 0.6f;
// Both opacities cap how much red covers a fully set mask pixel, so the picture still shows
// beneath it.
constexpr float kRetouchOverlayOpacity = 0.8f;

// Combines the mask with a white of the given opacity, so the blend that uses it takes at most
// that share of red wherever the mask is set.
ci::Image overlayMask(const ci::Image& mask, float opacity)
{
    return CanvasGraph::sourceIn(mask, CanvasGraph::constantColor({1, 1, 1, opacity}));
}

ci::Image redOver(const ci::Image& image, const ci::Image& mask, float opacity)
{
    // The constant colour is cropped to the picture's extent, so the overlay's result has the same
    // bounds as the picture it covers.
    const ci::Image red = CanvasGraph::constantColor({1, 0, 0, 1}).croppedTo(image.extent());
    // Red where the mask is set, the picture elsewhere: a fully marked pixel in erase mode comes
    // out as 60% red over 40% picture.
    return CanvasGraph::blendWithMask(red, image, overlayMask(mask, opacity));
}

} // namespace

// An equal value returns early, leaving haveChanges_ and the flag alone; otherwise the view is
// marked changed, the optional flag is raised, the value is stored, and validateMask() redraws.
template <typename Field>
void CIZuradEriraView::setGlobalValue(Field field, double value, bool GlobalAdjustments::*flag)
{
    if (global_.*field == value)
        return;
    setHaveChanges(true);
    // Setters with no flag of their own pass none, so only their value changes; a raised flag is
    // never lowered here.
    if (flag)
        global_.*flag = true;
    global_.*field = value;
    validateMask();
}

// Unlike setGlobalValue, a retouch value does not set haveChanges_, so on its own it starts no
// bake and changes no result.
template <typename Field> void CIZuradEriraView::setRetouchValue(Field field, double value)
{
    if (retouch_.*field == value)
        return;
    retouch_.*field = value;
    validateMask();
}

// One line a setter: the table reads better than four lines each.
// clang-format off
void CIZuradEriraView::setExposure(double v) { setGlobalValue(&GlobalAdjustments::exposure, v, &GlobalAdjustments::exposureChanged); }
// Brightness, saturation and contrast share one flag, so changing any of the three raises it.
void CIZuradEriraView::setBrightness(double v) { setGlobalValue(&GlobalAdjustments::brightness, v, &GlobalAdjustments::brightnessSaturationContrastChanged); }
void CIZuradEriraView::setSaturation(double v) { setGlobalValue(&GlobalAdjustments::saturation, v, &GlobalAdjustments::brightnessSaturationContrastChanged); }
void CIZuradEriraView::setContrast(double v) { setGlobalValue(&GlobalAdjustments::contrast, v, &GlobalAdjustments::brightnessSaturationContrastChanged); }
void CIZuradEriraView::setHue(double v) { setGlobalValue(&GlobalAdjustments::hue, v, &GlobalAdjustments::hueChanged); }
void CIZuradEriraView::setBlur(double v) { setGlobalValue(&GlobalAdjustments::blur, v); }
void CIZuradEriraView::setTemperature(double v) { setGlobalValue(&GlobalAdjustments::temperature, v); }
void CIZuradEriraView::setTint(double v) { setGlobalValue(&GlobalAdjustments::tint, v); }
void CIZuradEriraView::setHighlight(double v) { setGlobalValue(&GlobalAdjustments::highlight, v); }
void CIZuradEriraView::setClarity(double v) { setGlobalValue(&GlobalAdjustments::clarity, v); }
void CIZuradEriraView::setShadow(double v) { setGlobalValue(&GlobalAdjustments::shadow, v); }
void CIZuradEriraView::setSharpen(double v) { setGlobalValue(&GlobalAdjustments::sharpen, v); }
void CIZuradEriraView::setNoise(double v) { setGlobalValue(&GlobalAdjustments::noise, v); }
// The Background setters fill the retouch stages, which composedImage uses only in Retouch mode
// and only inside the mask.
void CIZuradEriraView::setBrightnessBackground(double v) { setRetouchValue(&RetouchAdjustments::brightness, v); }
void CIZuradEriraView::setContrastBackground(double v) { setRetouchValue(&RetouchAdjustments::contrast, v); }
void CIZuradEriraView::setSaturationBackground(double v) { setRetouchValue(&RetouchAdjustments::saturation, v); }
void CIZuradEriraView::setHueBackground(double v) { setRetouchValue(&RetouchAdjustments::hue, v); }
void CIZuradEriraView::setClarityBackground(double v) { setRetouchValue(&RetouchAdjustments::clarity, v); }
void CIZuradEriraView::setBlurBackground(double v) { setRetouchValue(&RetouchAdjustments::blur, v); }
void CIZuradEriraView::setSharpenBackground(double v) { setRetouchValue(&RetouchAdjustments::sharpen, v); }
void CIZuradEriraView::setLightenBackground(double v) { setRetouchValue(&RetouchAdjustments::lighten, v); }
void CIZuradEriraView::setDarkenBackground(double v) { setRetouchValue(&RetouchAdjustments::darken, v); }
void CIZuradEriraView::setExposureBackground(double v) { setRetouchValue(&RetouchAdjustments::exposure, v); }
void CIZuradEriraView::setShadowBackground(double v) { setRetouchValue(&RetouchAdjustments::shadow, v); }
void CIZuradEriraView::setTemperatureBackground(double v) { setRetouchValue(&RetouchAdjustments::temperature, v); }
void CIZuradEriraView::setTintBackground(double v) { setRetouchValue(&RetouchAdjustments::tint, v); }
void CIZuradEriraView::setHighlightBackground(double v) { setRetouchValue(&RetouchAdjustments::highlight, v); }
void CIZuradEriraView::setRedBackground(double v) { setRetouchValue(&RetouchAdjustments::red, v); }
void CIZuradEriraView::setGreenBackground(double v) { setRetouchValue(&RetouchAdjustments::green, v); }
void CIZuradEriraView::setBlueBackground(double v) { setRetouchValue(&RetouchAdjustments::blue, v); }
// clang-format on

ci::Image CIZuradEriraView::colorizeImage(const ci::Image& image) const
{
    // The working image is recognised by identity. Radius-like inputs are then scaled by 1 /
    // scaleFactorFromOriginal_: with a factor of 4, a radius of 20 becomes 5. Any other image
    // keeps full-size radii.
    const double radiusScale = image == imageA_ ? 1.0 / scaleFactorFromOriginal_ : 1.0;
    return CanvasGraph::applyStages(image, AdjustmentChain::globalStages(global_, radiusScale));
}

ci::Image CIZuradEriraView::colorizeBackgroundImage(const ci::Image& image) const
{
    const double radiusScale = image == imageA_ ? 1.0 / scaleFactorFromOriginal_ : 1.0;
    return CanvasGraph::applyStages(image, AdjustmentChain::retouchStages(retouch_, radiusScale));
}

ci::Image CIZuradEriraView::cloneShifted(const ci::Image& base, bool fullSize) const
{
    // The offset from the clone centre to the stroke's start, in working-resolution units.
    const double dx = startPoint_.x - cloneCenter_.x;
    const double dy = startPoint_.y - cloneCenter_.y;
    if (!fullSize)
        return base.translated(dx, dy);
    // The move is made in working-resolution units.
    const ci::Image small = CanvasGraph::scaledImageFromImage(base, 1.0 / scaleFactorFromOriginal_);
    // At full size the same offset is applied to a scaled-down copy, which is then scaled back up:
    // with a factor of 2, dx = 10 moves the picture 20 full-size pixels.
    return CanvasGraph::scaledImageFromImage(small.translated(dx, dy), scaleFactorFromOriginal_);
}

ci::Image CIZuradEriraView::composedImage(const ci::Image& base, const ci::Image& mask,
                                          bool overlay, double radiusScale, bool fullSize) const
{
    // With nothing displayed, or no base, the base is returned untouched and no stage is built.
    if (displayedImage().isNull() || base.isNull())
        return base;
    // Uses the radiusScale passed in, rather than comparing the image against imageA_, because
    // base is already known to be working or full size.
    const auto global = [&](const ci::Image& image) {
        return CanvasGraph::applyStages(image, AdjustmentChain::globalStages(global_, radiusScale));
    };
    ci::Image result;
    // Global adjustments come first; the retouch stages are then blended in through the mask only.
    if (mode_ == Retouch && !mask.isNull()) {
        const ci::Image adjusted = global(base);
        // With the overlay shown, the retouch area appears as red over the adjusted picture
        // instead of the retouch effect.
        if (overlay && showMask_) {
            result = redOver(adjusted, mask, kRetouchOverlayOpacity);
        } else {
            // With no retouch stage the retouched layer is the adjusted picture itself.
            const ci::Image retouched = CanvasGraph::applyStages(
                adjusted, AdjustmentChain::retouchStages(retouch_, radiusScale));
            // Skips the blend when the retouch stages leave the picture unchanged.
            result = retouched == adjusted ? adjusted
                                           : CanvasGraph::blendWithMask(retouched, adjusted, mask);
        }
    } else if (mode_ == Crop) {
        // Crop mode shows the base picture without the global adjustments.
        result = base;
    } else if (mode_ == MarkForErase && overlay && !mask.isNull()) {
        // Erase marks appear only as an overlay; for bakes and results, which ask for no overlay,
        // this mode falls through to the global adjustments alone.
        result = redOver(base, mask, kEraseOverlayOpacity);
    } else if (mode_ == CloneStamp && !mask.isNull()) {
        // Inside the mask, the shifted copy replaces the picture; this branch applies no global
        // stage.
        result = CanvasGraph::blendWithMask(cloneShifted(base, fullSize), base, mask);
    } else {
        result = global(base);
    }
    // Stages such as blur can grow the extent, so the result is cut back to the base's bounds.
    return result.croppedTo(base.extent());
}

ci::Image CIZuradEriraView::currentZoomedCIImage(bool overlay) const
{
    // Working picture, working mask and scaled radii: the view's preview, and the small image
    // handed to a bake.
    return composedImage(imageA_, maskLayer_->image(), overlay, 1.0 / scaleFactorFromOriginal_,
                         false);
}

ci::Image CIZuradEriraView::currentFullSizeCIImageForDisplay(bool overlay) const
{
    // Full-size picture and mask, with unscaled radii and a full-size clone shift, so bakes and
    // results match the preview.
    return composedImage(originA_, fullSizeMask(), overlay, 1.0, true);
}

void CIZuradEriraView::validateImageInDirtyRect(const geo::Rect& dirtyRect)
{
    if (displayedImage().isNull())
        return;
    // At full-size zoom, the surface gets both the working preview and a pixelized full-size
    // image; otherwise it gets only the working one.
    if (isFullSizeZoom()) {
        surface_->setAdditionalSmallImage(currentZoomedCIImage(true));
        surface_->setImage(CanvasGraph::pixelized(currentFullSizeCIImageForDisplay(true)),
                           dirtyRect);
    } else {
        surface_->setImage(currentZoomedCIImage(true), dirtyRect);
    }
}
