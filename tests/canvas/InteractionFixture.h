#pragma once
// A canvas inside a window-like superview with the two scrollers, for driving zoom, strokes, the
// lasso and the cursors with synthetic events. The superview is 1000 x 700 points, so the picture
// area is (15, 15, 707, 670); a picture that fits is shown at scale 1 and then one canvas point is
// one working pixel, which keeps the expected masks simple. Points are given y-up in the canvas.
#include "CanvasFakes.h"

#include "canvas/BrushStroke.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasZoom.h"
#include "canvas/LassoSelection.h"
#include "kit/TLScroller.h"
#include "platform/ci/Accumulator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>

namespace canvastest {

// A palette that hands its brush size on to the canvas, as the main window does.
class ForwardingPalette : public FakePalette {
public:
    CIZuradEriraView* canvas = nullptr;
    void setBrushSize(double size) override
    {
        FakePalette::setBrushSize(size);
        if (canvas)
            canvas->setBrushSize(size);
    }
};

class ForwardingOwner : public FakeOwner {
public:
    ForwardingPalette forwardingPalette;
    CanvasPalette* drawingToolbar() const override
    {
        return const_cast<ForwardingPalette*>(&forwardingPalette);
    }
};

class InteractionFixture : public ::testing::Test {
protected:
    static constexpr int kSuperviewWidth = 1000;
    static constexpr int kSuperviewHeight = 700;

    void makeCanvas(const Picture& picture)
    {
        undo.setGroupsByEvent(false);
        undo.setLevelsOfUndo(10);
        superview = std::make_unique<QWidget>();
        superview->resize(kSuperviewWidth, kSuperviewHeight);
        horizontal = new TLScroller(Qt::Horizontal, superview.get());
        horizontal->setGeometry(15, kSuperviewHeight - 27, 707, 27);
        vertical = new TLScroller(Qt::Vertical, superview.get());
        vertical->setGeometry(722, 15, 27, 670);
        canvas = new CIZuradEriraView(QRect(15, 15, 707, 670), picture, superview.get(),
                                      CIZuradEriraView::Surface::Raster);
        canvas->setSnapshotStore(
            std::make_unique<SnapshotStore>(QString::fromStdString(scratch.path().string()),
                                            SnapshotTiff::write, SnapshotTiff::read));
        canvas->setOwner(&owner);
        canvas->setUndoManager(&undo);
        canvas->setAlertRunner(
            [this](const QString& message, const QString&, const QString&) { alerts << message; });
        canvas->setControlVerticalScroller(vertical, horizontal, nullptr);
        owner.canvas = canvas;
        owner.forwardingPalette.canvas = canvas;
        canvas->viewBoundsDidChange(QRectF(canvas->rect()));
        canvas->zoom().zoomToFitRect();
    }

    void TearDown() override
    {
        if (canvas)
            canvas->waitForBackgroundWork();
        superview.reset();
        canvas = nullptr;
    }

    // Qt position of a y-up canvas point.
    QPoint qt(QPointF p) const { return QPoint(int(p.x()), canvas->height() - int(p.y())); }

    void press(QPointF p, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(canvas, Qt::LeftButton, modifiers, qt(p));
    }
    void drag(QPointF p) { QTest::mouseMove(canvas, qt(p)); }
    void release(QPointF p, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, qt(p));
    }
    void click(QPointF p, Qt::KeyboardModifiers modifiers = {})
    {
        press(p, modifiers);
        release(p, modifiers);
    }
    // A move without buttons (the rubber band, the cursor), sent as the window would.
    void hover(QPointF p, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = qt(p);
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         modifiers);
        QApplication::sendEvent(canvas, &move);
    }
    void stroke(const std::vector<QPointF>& points, Qt::KeyboardModifiers modifiers = {})
    {
        press(points.front(), modifiers);
        for (std::size_t i = 1; i < points.size(); ++i)
            drag(points[i]);
        release(points.back(), modifiers);
    }
    // Tablet events carry fractional positions.
    void tablet(QEvent::Type type, QPointF p, double pressure)
    {
        const QPointF at(p.x(), canvas->height() - p.y());
        const Qt::MouseButtons buttons =
            type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), at,
                           canvas->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, {}, Qt::LeftButton,
                           buttons);
        QApplication::sendEvent(canvas, &event);
    }
    void wheel(QPoint pixelDelta, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {},
               Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF at(canvas->width() / 2.0, canvas->height() / 2.0);
        QWheelEvent event(at, canvas->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
                          modifiers, phase, false);
        QApplication::sendEvent(canvas, &event);
    }

    // The mask's grey at a working pixel (y-up), 0 to 255.
    int maskAt(int x, int y) const
    {
        const QImage image = rendered(canvas->mask());
        return qRed(image.pixel(x, image.height() - 1 - y));
    }
    static QImage rendered(const ci::Image& image)
    {
        return CanvasGraph::render(image, 8, ColorSpace())
            .toQImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // A photo of tests/data as an 8-bit picture.
    static Picture realPhoto(const std::string& name)
    {
        const QImage image(QString::fromStdString(testsupport::dataFile(name).string()));
        return Picture::fromQImage(image.convertToFormat(QImage::Format_RGBA8888), 8);
    }
    // A white mask over the whole picture.
    void fillMask()
    {
        const ci::Rect extent = canvas->mask().extent();
        canvas->applyMask(maskWithRect(int(extent.width), int(extent.height),
                                       QRect(0, 0, int(extent.width), int(extent.height))));
        undo.removeAllActions();
    }

    testsupport::ScratchDir scratch;
    UndoManager undo;
    ForwardingOwner owner;
    QStringList alerts;
    std::unique_ptr<QWidget> superview;
    TLScroller* horizontal = nullptr;
    TLScroller* vertical = nullptr;
    CIZuradEriraView* canvas = nullptr; // owned by the superview
};

} // namespace canvastest
