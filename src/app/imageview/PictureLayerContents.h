#pragma once
// The pixels of a picture layer. A layer shows its picture stretched over its size; only the
// part inside the view (with a margin, so small pans need nothing new) is rendered, at the
// screen's pixel ratio, and kept until the layer asks to redisplay, changes size or scrolls
// beyond it. While an animation runs the kept pixels are stretched to what the layer shows.
#include "app/imageview/ViewLayer.h"
#include "platform/ui/YFlip.h"

class Picture;
class QPainter;

namespace PictureLayerContents {

// The part of a layer of geometry g that lies in the view's bounds, in layer points from the
// layer's bottom-left corner (empty when none does).
geo::Rect visibleLocalRect(const LayerGeometry& g, const geo::Rect& viewBounds);

// Renders again when the contents are stale, were made for another size or do not hold what is
// visible now; a null picture leaves no contents.
void update(LayerContents& contents, const Picture& picture, const LayerGeometry& model,
            const geo::Rect& viewBounds, double pixelRatio);

// Draws the contents for a layer shown as shown, with the view's drop shadow under it.
void draw(QPainter& painter, const LayerContents& contents, const LayerGeometry& shown,
          const geo::YFlip& flip);

} // namespace PictureLayerContents
