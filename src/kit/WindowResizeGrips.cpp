// Resize grips. Each grip knows the window edges it moves; a press asks the window manager for a
// system resize, and when that is refused (no window manager, or a platform without it) the grip
// follows the pointer itself, keeping the window's minimum size.
#include "kit/WindowResizeGrips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <array>

namespace {

class ResizeGrip final : public QWidget {
public:
    ResizeGrip(QWidget* window, Qt::Edges edges) : QWidget(window), edges_(edges)
    {
        setObjectName(QStringLiteral("resizeGrip"));
        setCursor(cursorFor(edges));
    }

    Qt::Edges edges() const { return edges_; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        // Reset on each press, so a system resize never leaves manual tracking on from an earlier
        // press.
        manual_ = false;
        QWindow* handle = window()->windowHandle();
        // startSystemResize returns true when the window manager takes over the drag; then the
        // grip tracks nothing. Any other button, or a refusal, falls through to the manual resize.
        if (event->button() == Qt::LeftButton && handle && handle->startSystemResize(edges_))
            return;
        manual_ = true;
        // Each move is measured from this press point and starting geometry, so the window follows
        // the total pointer offset rather than adding up step-by-step deltas.
        pressGlobal_ = event->globalPosition();
        startGeometry_ = window()->geometry();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        event->accept();
        if (!manual_)
            return;
        const QPointF delta = event->globalPosition() - pressGlobal_;
        // toPoint rounds the fractional offset to whole pixels.
        window()->setGeometry(resized(startGeometry_, delta.toPoint()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        manual_ = false;
    }

private:
    static Qt::CursorShape cursorFor(Qt::Edges edges)
    {
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        if (horizontal && vertical) {
            // Top-left and bottom-right corners take the falling diagonal cursor, the other two
            // corners the rising one.
            const bool falling =
                edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
            return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        }
        return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    }

    QRect resized(QRect geometry, QPoint delta) const
    {
        // Whatever the window's own minimum, a manual resize leaves at least 80 by 80 pixels.
        const QSize minimum =
            window()->minimumSize().expandedTo(QSize(2 * kMinimumEdge, 2 * kMinimumEdge));
        // Each moved edge stops where the window would go below the minimum: with left 100, right
        // 499 and a minimum width of 80, a drag of 350 to the right clamps the left edge at 419
        // instead of 450.
        if (edges_ & Qt::LeftEdge)
            geometry.setLeft(
                std::min(geometry.left() + delta.x(), geometry.right() - minimum.width()));
        if (edges_ & Qt::RightEdge)
            geometry.setRight(
                std::max(geometry.right() + delta.x(), geometry.left() + minimum.width()));
        if (edges_ & Qt::TopEdge)
            geometry.setTop(
                std::min(geometry.top() + delta.y(), geometry.bottom() - minimum.height()));
        if (edges_ & Qt::BottomEdge)
            geometry.setBottom(
                std::max(geometry.bottom() + delta.y(), geometry.top() + minimum.height()));
        return geometry;
    }

    // The smallest window a manual resize leaves, per side.
    static constexpr int kMinimumEdge = 40;

    Qt::Edges edges_;
    bool manual_ = false;
    QPointF pressGlobal_;
    QRect startGeometry_;
};

// Four edge strips followed by the four corners; each becomes one grip.
constexpr std::array<Qt::Edges::Int, 8> kGripEdges = {
    Qt::LeftEdge,
    Qt::RightEdge,
    Qt::TopEdge,
    Qt::BottomEdge,
    Qt::TopEdge | Qt::LeftEdge,
    Qt::TopEdge | Qt::RightEdge,
    Qt::BottomEdge | Qt::LeftEdge,
    Qt::BottomEdge | Qt::RightEdge,
};

// Corners are c by c squares at the window's corners; edge strips are t thick and run between the
// corners. For a 200 by 100 window, the left strip is (0, 6, 4, 88), the top strip (6, 0, 188, 4)
// and the bottom-right corner (194, 94, 6, 6).
QRect gripFrame(Qt::Edges edges, QSize window)
{
    const int w = window.width();
    const int h = window.height();
    const int t = WindowResizeGrips::kEdgeThickness;
    const int c = WindowResizeGrips::kCornerSize;
    const bool sideways = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool upDown = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (sideways && upDown)
        return {edges & Qt::LeftEdge ? 0 : w - c, edges & Qt::TopEdge ? 0 : h - c, c, c};
    if (sideways)
        return {edges & Qt::LeftEdge ? 0 : w - t, c, t, h - 2 * c};
    return {c, edges & Qt::TopEdge ? 0 : h - t, w - 2 * c, t};
}

} // namespace

WindowResizeGrips::WindowResizeGrips(QWidget* window) : QObject(window), window_(window)
{
    for (const auto edges : kGripEdges)
        grips_.push_back(new ResizeGrip(window, Qt::Edges(edges)));
    window->installEventFilter(this);
    layOut();
}

void WindowResizeGrips::layOut()
{
    if (!window_)
        return;
    // A maximised or full-screen window hides its grips even while resizable_ is true.
    const bool resizable =
        resizable_ && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    for (QWidget* grip : grips_) {
        // The cast holds because grips_ is filled only with ResizeGrip objects in the constructor.
        grip->setGeometry(gripFrame(static_cast<ResizeGrip*>(grip)->edges(), window_->size()));
        grip->setVisible(resizable);
        // Raising on every layout keeps the grips above content added to the window after them.
        grip->raise();
    }
}

void WindowResizeGrips::setResizable(bool resizable)
{
    resizable_ = resizable;
    layOut();
}

bool WindowResizeGrips::eventFilter(QObject* watched, QEvent* event)
{
    // Resize, state change and show are what can move the edges or change whether grips show; the
    // filter never consumes the event.
    if (watched == window_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange ||
         event->type() == QEvent::Show))
        layOut();
    return false;
}
