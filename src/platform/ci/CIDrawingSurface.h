// What a view that shows one image graph offers, whether it draws through OpenGL (SampleCIView)
// or on the CPU (TLCIDrawingImageView): the image with redisplay of a dirty part, the mapping of
// the visible part of the view to a source rectangle of the picture, the fast path that draws a
// reduced picture while the user drags, the clone-target cursor, and the hook sent when the
// view's bounds change. The painting canvas is written against this interface, so it can sit on
// either surface.
//
// Rectangles and points are y-up view coordinates (origin at the bottom left); frames are in the
// parent's y-up coordinates.
#pragma once

#include "platform/ci/Context.h"
#include "platform/ci/Image.h"
#include "platform/ui/Geometry.h"

#include <QImage>

#include <optional>

class QWidget;

class CIDrawingSurface {
public:
    virtual ~CIDrawingSurface() = default;
    CIDrawingSurface(const CIDrawingSurface&) = delete;
    CIDrawingSurface& operator=(const CIDrawingSurface&) = delete;

    const ci::Image& image() const { return image_; }
    // Redraws the whole view.
    void setImage(const ci::Image& image);
    // Nothing when image is the one shown; otherwise shows it and redraws dirtyRect (view
    // coordinates; an infinite rectangle redraws everything).
    void setImage(const ci::Image& image, const ci::Rect& dirtyRect);

    // The image itself for a scale of exactly 1, otherwise scaled by the factor
    // (CIAffineTransform).
    ci::Image scaledImageFromImage(const ci::Image& image, double scale) const;

    // The rectangle the whole picture occupies, in the coordinates of the view's frame; the
    // frame itself here, the canvas overrides it for zoom and pan.
    virtual geo::Rect realFrame() const { return frame(); }

    // View points per working-image pixel; set and used by the canvas.
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

    // The fast path: while needFastDraw is on and a small image is set, it is drawn instead.
    const ci::Image& additionalSmallImage() const { return additionalSmallImage_; }
    void setAdditionalSmallImage(const ci::Image& image) { additionalSmallImage_ = image; }
    bool needFastDraw() const { return needFastDraw_; }
    virtual void setNeedFastDraw(bool needFastDraw) { needFastDraw_ = needFastDraw; }

    // Shows the clone-target cursor ("clone_target_cursor") centred on point (view coordinates),
    // redrawing its old and new rectangles; hiding redraws its last rectangle.
    void showCloneCursorAtPoint(geo::Point point);
    void hideCloneCursor();
    const geo::Rect& cloneCursorRect() const { return cloneCursorRect_; }
    bool isCloneCursorShown() const { return !cloneCursor_.isNull(); }

    // Sent after the view's bounds change; the canvas builds its mask here.
    virtual void viewBoundsDidChange(const geo::Rect& bounds) { (void)bounds; }

    geo::Rect frame() const;
    geo::Rect bounds() const;
    // The part of the bounds not clipped away by ancestors (all of it while not on screen).
    geo::Rect visibleRect() const;

    QWidget& widget() { return widget_; }
    const QWidget& widget() const { return widget_; }

protected:
    explicit CIDrawingSurface(QWidget& widget);

    // What a redraw shows: the picture, the rectangle of its pixels mapped onto the visible rect.
    struct Frame {
        ci::Image picture;
        ci::Rect source;
        geo::Rect target;
    };
    // Nothing without a picture (or with a picture of no finite size).
    std::optional<Frame> frameToDraw() const;

    // The pixels of frame that fall in dirtyRect, ready to blit: drawn into `target` (view
    // coordinates, possibly reaching past dirtyRect: clip to it), smoothed or not.
    struct Blit {
        QImage pixels;
        geo::Rect target;
        bool smooth = true;
    };
    std::optional<Blit> renderFrame(const ci::Context& context, const Frame& frame,
                                    const geo::Rect& dirtyRect, double devicePixelRatio) const;

    const ci::Image& cloneCursor() const { return cloneCursor_; }

    // Schedules a redraw of rect (view coordinates) or of everything.
    void markForDisplay(const geo::Rect& rect);
    void markAllForDisplay();
    // Told of every rectangle marked for display (view coordinates).
    virtual void didMarkForDisplay(const geo::Rect& rect) { (void)rect; }

private:
    QWidget& widget_;
    ci::Image image_;
    ci::Image additionalSmallImage_;
    ci::Image cloneCursor_;
    geo::Rect cloneCursorRect_;
    double scale_ = 0;
    bool needFastDraw_ = false;
};
