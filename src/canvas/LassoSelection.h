#pragma once
// The lasso of the painting canvas: with the lasso tool on, a closed outline marks (or, in the
// eraser state, unmarks) a whole region of the mask in one undoable step instead of dabs. The
// lasso is free-hand (press, drag, release) or polygonal (a corner per click, closed by a click
// in the start point's square or a double click). While it is drawn a TLLassoView shows it.
//
// A polygon stays open across clicks, so while one is open the lasso watches the whole
// application (an application event filter): presses anywhere are withheld, a left release
// anywhere is the canvas's release, a key press or a scroll cancels the polygon and is withheld,
// and the pointer's moves over other parts of the window drive the rubber band. Other
// applications cannot be watched here: when the application stops being the active one (a click
// in another application, a switch of windows), the open polygon is finished at the last point
// the pointer showed, as a click elsewhere would finish it. A cancelled lasso leaves the cursor
// and every view as they were before it opened.
#include "platform/ui/Geometry.h"

#include <QObject>
#include <QPainterPath>
#include <QPointer>

class CIZuradEriraView;
class TLLassoView;
struct CanvasPointerEvent;
namespace ci {
class Image;
struct Rect;
} // namespace ci

class LassoSelection : public QObject {
    Q_OBJECT
public:
    explicit LassoSelection(CIZuradEriraView& canvas);
    ~LassoSelection() override;

    bool isLassoTool() const { return lassoTool_; }
    void setLassoTool(bool lassoTool) { lassoTool_ = lassoTool; }
    bool isPoligonalLasso() const { return poligonalLasso_; }
    void setPoligonalLasso(bool poligonal) { poligonalLasso_ = poligonal; }

    // The open lasso's view; null when no lasso is open.
    TLLassoView* lassoView() const;
    bool isOpen() const { return !lassoView_.isNull(); }
    bool areMonitorsInstalled() const { return monitorsInstalled_; }

    // The lasso's parts of the canvas's press, drag, release and move.
    void mouseDown(const CanvasPointerEvent& event);
    void mouseDragged(const CanvasPointerEvent& event);
    void mouseUp(const CanvasPointerEvent& event);
    void mouseMoved(const CanvasPointerEvent& event);

    // Closes the outline at the event's location and applies it to the mask.
    void finishLassoWithEvent(const CanvasPointerEvent& event);
    // Drops the open lasso without changing the mask.
    void cancelLasso();
    void addMonitors();
    void clearMonitors();

    // The mask image of an outline given in mask pixels (a path in the mask's y-up coordinates):
    // white inside (non-zero winding), opaque black elsewhere, over the extent (whole pixels).
    static ci::Image lassoImage(const QPainterPath& outlineInPixels, const ci::Rect& extent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishLassoAt(geo::Point location);
    void openLassoView(geo::Point location);
    void openPolygon(const CanvasPointerEvent& event);
    void addCorner(geo::Point location);
    void removeLassoView();
    // Answers the canvas rectangle that changed.
    geo::Rect applyOutline(const QPainterPath& outline);
    QPainterPath outlineInPixels(const QPainterPath& outline) const;
    void applicationStateChanged(Qt::ApplicationState state);
    bool monitorPointerEvent(QObject* watched, QEvent* event);
    void enableUndoRegistration();

    CIZuradEriraView& canvas_;
    bool lassoTool_ = false;
    bool poligonalLasso_ = false;
    QPointer<TLLassoView> lassoView_;
    bool monitorsInstalled_ = false;
    bool observingMenus_ = false;
    QMetaObject::Connection applicationState_;
    int monitoredClickCount_ = 1;
    geo::Point lastPointer_;
};
