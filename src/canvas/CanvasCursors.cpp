// The canvas's cursors (see the header). Rings are drawn y-up, as their rectangles are given, on
// a flipped painter.
#include "canvas/CanvasCursors.h"

#include "canvas/BrushRingOverlay.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasZoom.h"
#include "canvas/LassoSelection.h"
#include "kit/SkinCursor.h"
#include "kit/services/PasteboardReader.h"
#include "platform/ci/Filter.h"
#include "platform/ci/Vector.h"
#include "platform/ui/YFlip.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

// Ring colours: translucent on the canvas's cursor, opaque while painting.
constexpr double kRingAlpha = 0.7;
// Fill, yellow core and ring stroke values. Ring width is in the painter's units, which are scaled
// by the image's device pixel ratio.
constexpr double kFillAlpha = 0.15;
constexpr double kCoreAlpha = 0.5;
constexpr double kRingWidth = 1.5;
// Rings up to this diameter carry no plus or minus.
constexpr int kLargestPlainRing = 20;

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

void strokeCircle(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect);
}

// The plus (adding marks) or the minus (eraser state) at the ring's middle m.
void drawMark(QPainter& painter, int m, bool eraser, double alpha)
{
    // Each bar is white, three wide, with a black bar one wide inside it. The plus has both bars
    // and the minus only the horizontal one. For m = 15, the horizontal white bar covers x 12–19
    // and y 14–17, and its black line runs along y = 15.
    if (!eraser)
        painter.fillRect(QRectF(m - 1, m - 3, 3, 7), white(alpha));
    painter.fillRect(QRectF(m - 3, m - 1, 7, 3), white(alpha));
    if (!eraser)
        painter.fillRect(QRectF(m, m - 2, 1, 5), black(alpha));
    painter.fillRect(QRectF(m - 2, m, 5, 1), black(alpha));
}

// A skin cursor with its hot spot at the middle; the crosshair when the skin has no such image.
QCursor skinCursor(const QString& name)
{
    return SkinCursor::named(name, QCursor(Qt::CrossCursor));
}

bool inProgress(const CIZuradEriraView& canvas)
{
    // While drawing or dragging the view, pointer enter and exit are ignored, so the cursor does
    // not change mid-gesture.
    return canvas.isDrawing() || canvas.zoom().isDragged();
}

} // namespace

CanvasCursors::Kind CanvasCursors::kindFor(const Situation& s)
{
    // The checks are ordered: disabled, hand tool, Adjust mode, clone-source crosshair, lasso, and
    // finally the brush. An earlier match wins.
    if (s.disabled)
        return Kind::Arrow;
    if (s.handTool)
        return s.panOpen ? Kind::ClosedHand : Kind::OpenHand;
    if (s.mode == CIZuradEriraView::Adjust)
        return Kind::Arrow;
    if (s.crossForClone)
        return Kind::Crosshair;
    if (s.lassoTool)
        return s.polygonal ? Kind::PolygonalLasso : Kind::Lasso;
    return Kind::Brush;
}

QImage CanvasCursors::brushRing(int diameter, double softness, bool eraser, int mode, bool drawing,
                                double devicePixelRatio)
{
    // A diameter below 1 is drawn as 1. The image is sized in device pixels, while the painter
    // works in logical units flipped y-up.
    const int d = std::max(1, diameter);
    QImage image(QSize(d, d) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(geo::YFlip(d).qtTransform());
    const double ringAlpha = drawing ? 1.0 : kRingAlpha;

    // The faint fill and white ring are drawn first, then the black ring one unit inside it, so
    // the ring shows on both light and dark pictures.
    const QRectF outer(1, 1, d - 2, d - 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(kFillAlpha));
    painter.drawEllipse(outer);
    strokeCircle(painter, outer, white(ringAlpha), kRingWidth);
    strokeCircle(painter, QRectF(2, 2, d - 4, d - 4), black(ringAlpha), kRingWidth);

    // For diameter 21 the mark sits at m = 10. Antialiasing is off only for the mark, so its
    // one-unit bars stay sharp.
    if (d > kLargestPlainRing) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawMark(painter, int(std::floor(d * 0.5)), eraser, ringAlpha);
        painter.setRenderHint(QPainter::Antialiasing);
    }

    // The core shrinks with softness. For d = 40 and softness 50, inner is 30, o is 6, and a
    // 28-wide yellow circle is drawn at (6, 6). It is left out when inner is 2 or less, or when
    // marking for erase.
    const double inner = (1 - softness / 200) * d;
    if (inner - 2 > 0 && mode != CIZuradEriraView::MarkForErase) {
        const double o = (d - inner) * 0.5 + 1;
        QColor yellow = QColor::fromRgbF(1, 1, 0, drawing ? 1.0f : float(kCoreAlpha));
        strokeCircle(painter, QRectF(o, o, inner - 2, inner - 2), yellow, 1);
    }
    return image;
}

CanvasCursors::CanvasCursors(CIZuradEriraView& canvas)
    : canvas_(canvas), overlay_(new BrushRingOverlay(&canvas))
{
}

CanvasCursors::~CanvasCursors()
{
    if (overrideCursorPushed_)
        QGuiApplication::restoreOverrideCursor();
}

CanvasCursors::Situation CanvasCursors::situation() const
{
    Situation s;
    s.disabled = !canvas_.isEnabled();
    s.handTool = showHandForDragging_;
    s.panOpen = canvas_.zoom().isDragged();
    s.mode = canvas_.mode();
    s.crossForClone = showCroossForClone_;
    s.lassoTool = canvas_.lasso().isLassoTool();
    s.polygonal = canvas_.lasso().isPoligonalLasso();
    return s;
}

CanvasCursors::Made CanvasCursors::brushCursorMade(int diameter, bool drawing) const
{
    const double ratio = SkinCursor::devicePixelRatio();
    const QImage ring = brushRing(diameter, canvas_.brushSoftness(), canvas_.isEraseMask(),
                                  canvas_.mode(), drawing, ratio);
    // A ring larger than kMaximumCursorSide cannot be a system cursor. The pointer is then hidden
    // and the ring is returned for the overlay to draw. Otherwise the ring is the cursor, with its
    // hot spot at the centre and no overlay ring.
    if (diameter > kMaximumCursorSide)
        return {QCursor(Qt::BlankCursor), ring};
    return {SkinCursor::fromImage(ring, {diameter / 2.0, diameter / 2.0}), {}};
}

QCursor CanvasCursors::currentBrushCursor()
{
    validateShowHandForDragging();
    currentKind_ = kindFor(situation());
    switch (currentKind_) {
    case Kind::Arrow:
        current_ = {QCursor(Qt::ArrowCursor), {}};
        break;
    case Kind::OpenHand:
        current_ = {QCursor(Qt::OpenHandCursor), {}};
        break;
    case Kind::ClosedHand:
        current_ = {QCursor(Qt::ClosedHandCursor), {}};
        break;
    case Kind::Crosshair:
        current_ = {QCursor(Qt::CrossCursor), {}};
        break;
    case Kind::Lasso:
        current_ = {skinCursor(QStringLiteral("lasso_cursor")), {}};
        break;
    case Kind::PolygonalLasso:
        current_ = {skinCursor(QStringLiteral("poly_lasso_cursor")), {}};
        break;
    default: {
        // The first ring of the run counts the pointer as over the canvas.
        static bool firstRing = true;
        if (firstRing) {
            firstRing = false;
            mouseEntered_ = true;
        }
        current_ = brushCursorMade(int(std::lround(canvas_.brushSize())), false);
        break;
    }
    }
    return current_.cursor;
}

QCursor CanvasCursors::additionalDrawingCursorWithDiametr(double diameter)
{
    // A diameter of 0 means the current brush size. The side is then rounded and held to at least
    // kMinimumDrawingCursorSide.
    if (diameter == 0)
        diameter = canvas_.brushSize();
    const int d = std::max(kMinimumDrawingCursorSide, int(std::lround(diameter)));
    const double inner = (1 - canvas_.brushSoftness() / 200) * d;
    // The drawing cursor is rebuilt only when the size, core or opacity changed, or when the ring
    // was marked outdated.
    if (d == lastDiametr_ && inner == insideLastDiametr_ &&
        canvas_.brushOpacity() == lastBrushOpacity_ && !ringOutdated_)
        return drawing_.cursor;
    ringOutdated_ = false;
    lastDiametr_ = d;
    insideLastDiametr_ = inner;
    lastBrushOpacity_ = canvas_.brushOpacity();
    drawing_ = brushCursorMade(d, true);
    return drawing_.cursor;
}

void CanvasCursors::showDrawingCursor(double diameter)
{
    additionalDrawingCursorWithDiametr(diameter);
    show(drawing_, Kind::DrawingBrush);
}

void CanvasCursors::showArrowCursor()
{
    show({QCursor(Qt::ArrowCursor), {}}, Kind::Arrow);
}

void CanvasCursors::show(const Made& made, Kind kind)
{
    shownKind_ = kind;
    shownCursor_ = made.cursor;
    canvas_.setCursor(made.cursor);
    if (!overlay_)
        return;
    overlay_->setRing(made.ring);
    overlay_->setGeometry(canvas_.rect());
    // The overlay shows only for a ring too large to be a cursor, and only while the pointer is
    // over the canvas. It is raised so it draws above the canvas's other children.
    overlay_->setVisible(!made.ring.isNull() && mouseEntered_);
    if (overlay_->isVisible())
        overlay_->raise();
}

QImage CanvasCursors::previewImageWithSize(QSize size, double brushSize, double softness,
                                           double opacity) const
{
    // An empty size, or a filter that cannot be created, gives a null image.
    if (size.isEmpty())
        return {};
    // A brush of its own: the canvas's brush keeps the values of the strokes.
    const auto brush = ci::Filter::filterWithName("CIFilterRadialBrush");
    const auto compose = ci::Filter::filterWithName("ComposeTwoMasks");
    if (!brush || !compose)
        return {};
    // Strength grows with the square of the opacity: an opacity of 0.5 gives 0.25.
    const double strength = opacity * opacity;
    brush->setValue("inputRadius1", brushSize * 0.5);
    // For a brush size of 40 and softness 25, the outer radius is 20 and the inner 15. Softness
    // 100 fades from the very centre, and softness 0 gives a hard edge.
    brush->setValue("inputRadius0", brushSize * 0.5 * (1 - softness / 100));
    brush->setValue("inputColor0", ci::Color{1, 1, 1, float(strength)});
    brush->setValue("inputColor1", ci::Color{1, 1, 1, 0});
    // Our brush takes its strength from the opacity alone, not from the colour's alpha.
    brush->setValue("inputOpacity", strength);
    brush->setValue("inputCenter", ci::Vector::point(size.width() / 2.0, size.height() / 2.0));
    const ci::Rect extent(0, 0, size.width(), size.height());
    const ci::Image black = CanvasGraph::constantColor({0, 0, 0, 1}).croppedTo(extent);
    compose->setValue("inputImage", brush->outputImage());
    compose->setValue("inputImageSecond", black);
    // The composite covers the dab alone; the rest of the preview is the black.
    const ci::Image preview =
        CanvasGraph::sourceOver(compose->outputImage(), black).croppedTo(extent);
    return CanvasGraph::render(preview, 8, ColorSpace()).toQImage();
}

// ---------------------------------------------------------------------------------------------
// Cursor rectangles and tracking

void CanvasCursors::resetCursorRects()
{
    if (canvas_.lasso().isLassoTool() && shouldShowPoligonalCursor_)
        setShouldShowPoligonalCursor(true);
    currentBrushCursor();
    show(current_, currentKind_);
}

void CanvasCursors::validateCursor()
{
    resetCursorRects();
}

void CanvasCursors::setCurrentCursorForced()
{
    show(current_, currentKind_);
}

void CanvasCursors::unhideCursor()
{
    // The cursor is shown again only when the kind on screen no longer matches the one computed
    // last.
    if (shownKind_ != currentKind_)
        setCurrentCursorForced();
}

void CanvasCursors::validateShowHandForDragging()
{
    showHandForDragging_ = canvas_.isHandTool();
}

void CanvasCursors::setShouldShowPoligonalCursor(bool show)
{
    // The override cursor is pushed once and then only changed while it stays set. Turning the
    // flag off pops it, and the destructor pops it if it is still set.
    if (show == shouldShowPoligonalCursor_)
        return;
    shouldShowPoligonalCursor_ = show;
    if (show) {
        const QCursor cursor = currentBrushCursor();
        if (overrideCursorPushed_)
            QGuiApplication::changeOverrideCursor(cursor);
        else
            QGuiApplication::setOverrideCursor(cursor);
        overrideCursorPushed_ = true;
    } else if (overrideCursorPushed_) {
        QGuiApplication::restoreOverrideCursor();
        overrideCursorPushed_ = false;
    }
}

void CanvasCursors::updateTrackingAreas()
{
    canvas_.setMouseTracking(true);
}

// ---------------------------------------------------------------------------------------------
// Pointer and keys

void CanvasCursors::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    modifiers_ = modifiers;
    flagsChanged();
}

void CanvasCursors::flagsChanged()
{
    const bool handTool = canvas_.isHandTool();
    showHandForDragging_ = handTool;
    // Alt in Clone Stamp mode, without the hand tool, shows the crosshair for picking the clone
    // source.
    showCroossForClone_ = !handTool && modifiers_.testFlag(Qt::AltModifier) &&
                          canvas_.mode() == CIZuradEriraView::CloneStamp;
    validateCursor();
    hideClonePreviewIfNeaded();
}

void CanvasCursors::mouseEntered()
{
    if (inProgress(canvas_))
        return;
    mouseEntered_ = true;
    resetCursorRects();
}

void CanvasCursors::mouseExited()
{
    if (inProgress(canvas_))
        return;
    mouseEntered_ = false;
    resetCursorRects();
    // Leaving the canvas in Clone Stamp mode redraws the mask.
    if (canvas_.mode() == CIZuradEriraView::CloneStamp)
        canvas_.validateMask();
}

void CanvasCursors::mouseMoved(const CanvasPointerEvent& event)
{
    // The overlay ring follows the pointer. Modifiers that change together with a move update the
    // cursor as a key change would.
    if (overlay_)
        overlay_->setCentre(event.location);
    if (event.modifiers != modifiers_)
        flagsChanged(event.modifiers);
    // The clone preview is hidden only when the pointer really moved since the last move, not on
    // the first move.
    if (hasLastMove_ && event.location != lastMoveLocation_)
        hideClonePreviewIfNeaded();
    lastMoveLocation_ = event.location;
    hasLastMove_ = true;
}

bool CanvasCursors::isEventInsideImage(const CanvasPointerEvent& event) const
{
    // A point on the frame's edge counts as inside the image.
    return canvas_.zoom().frame().containsOrTouches(event.superviewLocation);
}

// ---------------------------------------------------------------------------------------------
// Drops

bool CanvasCursors::draggingEntered(const QMimeData& data) const
{
    // Drops are accepted only when the owner can read pasteboard data and accepts this data.
    const auto* reader = dynamic_cast<const PasteboardReader*>(canvas_.owner());
    return reader && reader->canReadDataFromPasteboard(data);
}

bool CanvasCursors::performDragOperation(const QMimeData& data)
{
    auto* reader = dynamic_cast<PasteboardReader*>(canvas_.owner());
    if (!reader || !reader->canReadDataFromPasteboard(data))
        return false;
    reader->readDataFromPasteboard(data);
    return true;
}
