// Layer geometry: frames of turned rectangles, and how layers follow the view's size.
#include "app/imageview/ViewLayer.h"

#include <QPointF>

#include <algorithm>

geo::Rect LayerGeometry::frame() const
{
    // The bounding box of the size turned by transform about position: 100x50 turned a quarter
    // gives corners at (±25, ±50), so a 50x100 frame.
    const double hw = size.width / 2, hh = size.height / 2;
    const QPointF corners[] = {transform.map(QPointF(-hw, -hh)), transform.map(QPointF(hw, -hh)),
                               transform.map(QPointF(hw, hh)), transform.map(QPointF(-hw, hh))};
    double x0 = corners[0].x(), x1 = x0, y0 = corners[0].y(), y1 = y0;
    for (const QPointF& c : corners) {
        x0 = std::min(x0, c.x());
        x1 = std::max(x1, c.x());
        y0 = std::min(y0, c.y());
        y1 = std::max(y1, c.y());
    }
    return {position.x + x0, position.y + y0, x1 - x0, y1 - y0};
}

void LayerGeometry::setFrame(const geo::Rect& frame)
{
    // The transform is ignored, so on a turned layer frame() afterwards differs from the argument.
    position = frame.center();
    size = frame.size;
}

ViewLayer::ViewLayer(QString name, Resizing resizing) : name_(std::move(name)), resizing_(resizing)
{
}

LayerGeometry ViewLayer::presented() const
{
    // Each presentation value that is set overrides the model's.
    LayerGeometry shown = model;
    shown.position = presentation.position.value_or(model.position);
    shown.size = presentation.size.value_or(model.size);
    shown.transform = presentation.transform.value_or(model.transform);
    shown.opacity = presentation.opacity.value_or(model.opacity);
    return shown;
}

void ViewLayer::viewDidResize(double dh)
{
    // Coordinates are y-up. The top-keeping layer only shifts, presentation included. Otherwise
    // the model grows by dh with its centre moved dh/2, which keeps the bottom edge: y - h/2 stays
    // the same.
    if (resizing_ == Resizing::KeepsTopDistance) {
        model.position.y += dh;
        if (presentation.position)
            presentation.position->y += dh;
        return;
    }
    model.size.height += dh;
    model.position.y += dh / 2;
}
