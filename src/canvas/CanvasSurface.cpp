// The canvas's drawing surface: the platform's OpenGL surface or its CPU one, each extended with
// the two hooks the canvas needs (bounds changes, and the picture's frame when zoomed or panned).
#include "canvas/CanvasSurface.h"

#include "platform/ci/SampleCIView.h"
#include "platform/ci/TLCIDrawingImageView.h"

#include <QGuiApplication>

namespace {

// Copies origin and size field for field, with no y flip, so the bounds handler gets the rectangle
// exactly as the surface reported it.
QRectF toQRectF(const geo::Rect& r)
{
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// Subclasses whichever platform surface was chosen so both gain the same two hooks; Base must take
// a QWidget parent and let viewBoundsDidChange and realFrame be overridden.
template <class Base> class HookedSurface final : public Base {
public:
    explicit HookedSurface(QWidget* parent) : Base(parent) {}

    std::function<void(const QRectF&)> boundsChanged;
    std::function<geo::Rect()> pictureFrame;

    // Bounds changes before setBoundsChangedHandler are dropped, not queued.
    void viewBoundsDidChange(const geo::Rect& bounds) override
    {
        if (boundsChanged)
            boundsChanged(toQRectF(bounds));
    }
    geo::Rect realFrame() const override
    {
        // An unset provider and an empty answer both fall back to the base surface's own frame, so
        // the canvas can answer an empty rectangle while it has no zoomed picture.
        const geo::Rect frame = pictureFrame ? pictureFrame() : geo::Rect();
        return frame.isEmpty() ? Base::realFrame() : frame;
    }
};

} // namespace

// Holds the one surface object twice, as a QWidget and as a CIDrawingSurface, plus two setters
// that captured the concrete HookedSurface type, so the rest of the class reaches the hook fields
// without being a template.
struct CanvasSurface::Impl {
    QWidget* widget = nullptr;
    CIDrawingSurface* surface = nullptr;
    std::function<void(std::function<void(const QRectF&)>)> setBoundsHandler;
    std::function<void(std::function<geo::Rect()>)> setFrameProvider;

    template <class Base> void make(QWidget* parent)
    {
        auto* view = new HookedSurface<Base>(parent); // owned by its parent widget
        widget = view;
        surface = view;
        setBoundsHandler = [view](std::function<void(const QRectF&)> h) {
            view->boundsChanged = std::move(h);
        };
        setFrameProvider = [view](std::function<geo::Rect()> p) {
            view->pictureFrame = std::move(p);
        };
    }
};

CanvasSurface::CanvasSurface(Kind kind, QWidget* parent)
    : kind_(kind), impl_(std::make_unique<Impl>())
{
    // The class is chosen once here; kind_ keeps the choice for kind().
    if (kind == Kind::OpenGL)
        impl_->make<SampleCIView>(parent);
    else
        impl_->make<TLCIDrawingImageView>(parent);
    // A child widget added to a parent that is already visible stays hidden until shown, so the
    // surface is shown at once.
    impl_->widget->show();
}

CanvasSurface::~CanvasSurface() = default;

CanvasSurface::Kind CanvasSurface::automaticKind()
{
    // Only the platform named "offscreen" gets the CPU surface; every other platform name gets
    // OpenGL.
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? Kind::Raster
                                                                         : Kind::OpenGL;
}

QWidget* CanvasSurface::widget() const
{
    return impl_->widget;
}

ci::Image CanvasSurface::image() const
{
    return impl_->surface->image();
}

void CanvasSurface::setImage(const ci::Image& image, const geo::Rect& dirtyRect)
{
    impl_->surface->setImage(image, ci::Rect::fromGeo(dirtyRect));
}

void CanvasSurface::setImage(const ci::Image& image)
{
    impl_->surface->setImage(image);
}

double CanvasSurface::scale() const
{
    return impl_->surface->scale();
}

void CanvasSurface::setScale(double scale)
{
    impl_->surface->setScale(scale);
}

bool CanvasSurface::needFastDraw() const
{
    return impl_->surface->needFastDraw();
}

void CanvasSurface::setNeedFastDraw(bool needFastDraw)
{
    impl_->surface->setNeedFastDraw(needFastDraw);
}

ci::Image CanvasSurface::additionalSmallImage() const
{
    return impl_->surface->additionalSmallImage();
}

void CanvasSurface::setAdditionalSmallImage(const ci::Image& image)
{
    impl_->surface->setAdditionalSmallImage(image);
}

void CanvasSurface::setBoundsChangedHandler(std::function<void(const QRectF&)> handler)
{
    impl_->setBoundsHandler(std::move(handler));
}

void CanvasSurface::setPictureFrameProvider(std::function<geo::Rect()> provider)
{
    impl_->setFrameProvider(std::move(provider));
}

void CanvasSurface::setGeometry(const QRect& rect)
{
    impl_->widget->setGeometry(rect);
}

void CanvasSurface::update()
{
    impl_->widget->update();
}
