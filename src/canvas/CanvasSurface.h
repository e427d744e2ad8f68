#pragma once
// The drawing surface the canvas shows its picture on: the OpenGL surface (SampleCIView) on a
// real display or the CPU one (TLCIDrawingImageView) offscreen. Both take the same calls; this
// holds whichever was chosen, as a child widget of the canvas.
#include "platform/ci/Image.h"
#include "platform/ui/Geometry.h"

#include <QRectF>

#include <functional>
#include <memory>

class QWidget;

class CanvasSurface {
public:
    enum class Kind { OpenGL, Raster };

    // Makes the surface as a child of parent, filling it.
    CanvasSurface(Kind kind, QWidget* parent);
    ~CanvasSurface();
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    // The kind to use on this platform (the CPU one on the offscreen platform).
    static Kind automaticKind();

    Kind kind() const { return kind_; }
    QWidget* widget() const;

    ci::Image image() const;
    // Marks only the dirty rectangle (view coordinates) for display; infinite: everything.
    void setImage(const ci::Image& image, const geo::Rect& dirtyRect);
    void setImage(const ci::Image& image);
    double scale() const;
    void setScale(double scale);
    bool needFastDraw() const;
    void setNeedFastDraw(bool needFastDraw);
    ci::Image additionalSmallImage() const;
    void setAdditionalSmallImage(const ci::Image& image);
    // Called with the surface's bounds whenever they change.
    void setBoundsChangedHandler(std::function<void(const QRectF&)> handler);
    // Where the whole picture sits (in the surface's frame coordinates) when zoomed or panned; an
    // empty rectangle means the surface's own frame.
    void setPictureFrameProvider(std::function<geo::Rect()> provider);
    void setGeometry(const QRect& rect);
    void update();

private:
    struct Impl;
    Kind kind_;
    std::unique_ptr<Impl> impl_;
};
