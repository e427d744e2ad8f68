// The canvas's drawing surface. Until the platform's surfaces are wired in, both kinds draw on the
// CPU: the visible part of the picture is rendered scaled into the widget at each paint.
#include "canvas/CanvasSurface.h"

#include "platform/ci/Context.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace {

class RasterSurfaceWidget : public QWidget {
public:
    explicit RasterSurfaceWidget(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    ci::Image image;
    ci::Image smallImage;
    bool fastDraw = false;
    std::function<void(const QRectF&)> boundsChanged;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const ci::Image shown = fastDraw && !smallImage.isNull() ? smallImage : image;
        if (shown.isNull() || shown.extent().isEmpty() || shown.extent().isInfinite())
            return;
        const QImage pixels = context_.renderScaled(shown, shown.extent(), size());
        painter.drawImage(0, 0, pixels);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (boundsChanged)
            boundsChanged(QRectF(QPointF(0, 0), QSizeF(size())));
    }

private:
    ci::Context context_;
};

} // namespace

struct CanvasSurface::Impl {
    RasterSurfaceWidget* widget = nullptr;
    double scale = 0;
};

CanvasSurface::CanvasSurface(Kind kind, QWidget* parent)
    : kind_(kind)
    , impl_(std::make_unique<Impl>())
{
    impl_->widget = new RasterSurfaceWidget(parent);
    impl_->widget->show();
}

CanvasSurface::~CanvasSurface() = default;

CanvasSurface::Kind CanvasSurface::automaticKind()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? Kind::Raster : Kind::OpenGL;
}

QWidget* CanvasSurface::widget() const
{
    return impl_->widget;
}

ci::Image CanvasSurface::image() const
{
    return impl_->widget->image;
}

void CanvasSurface::setImage(const ci::Image& image, const QRectF& dirtyRect)
{
    if (image == impl_->widget->image)
        return;
    impl_->widget->image = image;
    if (dirtyRect.width() >= 1e300 || dirtyRect.isNull())
        impl_->widget->update();
    else
        impl_->widget->update(dirtyRect.toAlignedRect());
}

void CanvasSurface::setImage(const ci::Image& image)
{
    setImage(image, ci::Rect::infinite().toQRectF());
}

double CanvasSurface::scale() const
{
    return impl_->scale;
}

void CanvasSurface::setScale(double scale)
{
    impl_->scale = scale;
}

bool CanvasSurface::needFastDraw() const
{
    return impl_->widget->fastDraw;
}

void CanvasSurface::setNeedFastDraw(bool needFastDraw)
{
    impl_->widget->fastDraw = needFastDraw;
}

ci::Image CanvasSurface::additionalSmallImage() const
{
    return impl_->widget->smallImage;
}

void CanvasSurface::setAdditionalSmallImage(const ci::Image& image)
{
    impl_->widget->smallImage = image;
}

void CanvasSurface::setBoundsChangedHandler(std::function<void(const QRectF&)> handler)
{
    impl_->widget->boundsChanged = std::move(handler);
}

void CanvasSurface::setGeometry(const QRect& rect)
{
    impl_->widget->setGeometry(rect);
}

void CanvasSurface::update()
{
    impl_->widget->update();
}
