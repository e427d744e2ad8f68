// Title bar drawing and the double-click. The default look is a light grey gradient (darker while
// the window is active); the main window paints its own bar through the window's drawing block.
#include "kit/TLTitlebarView.h"

#include "kit/TLWindow.h"
#include "platform/foundation/UserDefaults.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <random>

namespace {

// Side of the noise tile, its seed, and the noise's opacity over an active bar.
constexpr int kNoiseSize = 124;
// A fixed seed makes the noise tile the same on every run.
constexpr unsigned kNoiseSeed = 120;
constexpr double kNoiseOpacity = 0.1;

QColor grey(double value, double alpha = 1.0)
{
    return QColor::fromRgbF(float(value), float(value), float(value), float(alpha));
}

} // namespace

TLTitlebarView::TLTitlebarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titlebarView"));
}

QPainterPath TLTitlebarView::clippingPath(const QRectF& bounds)
{
    QPainterPath path;
    const double r = kCornerRadius;
    // The outline runs up the left side, across the top with both corners curved by a quadratic
    // through the corner point, and back down; the bottom corners stay square.
    path.moveTo(bounds.bottomLeft());
    path.lineTo(bounds.left(), bounds.top() + r);
    path.quadTo(bounds.topLeft(), QPointF(bounds.left() + r, bounds.top()));
    path.lineTo(bounds.right() - r, bounds.top());
    path.quadTo(bounds.topRight(), QPointF(bounds.right(), bounds.top() + r));
    path.lineTo(bounds.bottomRight());
    path.closeSubpath();
    return path;
}

const QImage& TLTitlebarView::noiseImage()
{
    // A function-local static is built on first use only, and C++ makes that first build happen
    // once even across threads.
    static const QImage kNoise = [] {
        QImage image(kNoiseSize, kNoiseSize, QImage::Format_Grayscale8);
        std::minstd_rand bytes(kNoiseSeed);
        for (int y = 0; y < kNoiseSize; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kNoiseSize; ++x)
                row[x] = static_cast<uchar>(bytes() & 0xff);
        }
        return image;
    }();
    return kNoise;
}

void TLTitlebarView::drawNoiseWithOpacity(QPainter& painter, double opacity)
{
    painter.save();
    painter.setOpacity(opacity);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // The shared tile is copied so that setting the device pixel ratio does not change it; with
    // the ratio set, each noise pixel covers one device pixel.
    QImage tile = noiseImage();
    tile.setDevicePixelRatio(devicePixelRatioF());
    // Multiply mode only darkens, and the 1-point inset keeps the noise off the outermost row and
    // column.
    painter.fillRect(QRectF(rect()).adjusted(1, 1, -1, -1), QBrush(tile));
    painter.restore();
}

void TLTitlebarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto* owner = qobject_cast<TLWindow*>(window());
    // The active window gets the darker, noisy look.
    const bool drawsAsMain = window()->isActiveWindow();
    // A drawing block replaces the default bar entirely, including the full-screen black, and is
    // given the outline to clip by.
    if (owner && owner->titleBarDrawingBlock()) {
        owner->titleBarDrawingBlock()(painter, drawsAsMain, QRectF(rect()), clippingPath(rect()));
        return;
    }
    if (window()->isFullScreen())
        painter.fillRect(rect(), Qt::black);
    drawDefaultBar(painter, drawsAsMain);
}

void TLTitlebarView::drawDefaultBar(QPainter& painter, bool drawsAsMain)
{
    const QRectF bounds = rect();
    painter.save();
    // The clip starts one point down, so the top row is left unpainted by the gradient.
    painter.setClipPath(clippingPath(bounds.adjusted(0, 1, 0, 0)));
    // The gradient runs from the bottom up: darker at the bottom, lighter at the top.
    QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
    gradient.setColorAt(0.0, grey(drawsAsMain ? 0.66 : 0.878));
    gradient.setColorAt(1.0, grey(drawsAsMain ? 0.9 : 0.976));
    painter.fillRect(bounds, gradient);
    auto* owner = qobject_cast<TLWindow*>(window());
    if (owner && owner->showsBaselineSeparator()) {
        // The bottom row gets a dark line and the row above it a faint white one.
        painter.fillRect(QRectF(0, bounds.height() - 1, bounds.width(), 1),
                         grey(drawsAsMain ? 0.408 : 0.655));
        painter.fillRect(QRectF(0, bounds.height() - 2, bounds.width(), 1), grey(1.0, 0.12));
    }
    if (drawsAsMain)
        drawNoiseWithOpacity(painter, kNoiseOpacity);
    painter.restore();
}

void TLTitlebarView::mousePressEvent(QMouseEvent* event)
{
    // The press goes on to the container, which moves the window on a drag.
    event->ignore();
}

void TLTitlebarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double-click is accepted so it does not reach the parent; without the setting it has no
    // further effect.
    event->accept();
    if (UserDefaults::standard().boolValue(kMiniaturizeOnDoubleClickKey))
        window()->showMinimized();
}

void TLTitlebarView::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void TLTitlebarView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}
