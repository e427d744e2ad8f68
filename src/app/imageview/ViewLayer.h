#pragma once
// A layer of the crop view: a rectangle placed by its centre and size, turned and mirrored about
// its centre by a transform, hidden or shown, faded by an opacity, with cached contents. The view
// paints its layers in order; nothing here draws.
//
// As with animated layers elsewhere, the model values are what the layer is (and what every
// calculation reads); while an animation runs, the presentation values are what is shown. All
// geometry is y-up in the view's points.
#include "platform/ui/Geometry.h"

#include <QImage>
#include <QString>
#include <QTransform>

#include <optional>

struct LayerGeometry {
    geo::Point position;  // the centre, in the view
    geo::Size size;       // the untransformed size
    QTransform transform; // linear y-up transform about the centre (rotation, mirroring)
    double opacity = 1;

    // The box the transformed rectangle covers.
    geo::Rect frame() const;
    // Places the untransformed rectangle at frame (the transform is kept).
    void setFrame(const geo::Rect& frame);
};

// What an animation shows in place of the model, value by value; unset values show the model.
struct LayerOverrides {
    std::optional<geo::Point> position;
    std::optional<geo::Size> size;
    std::optional<QTransform> transform;
    std::optional<double> opacity;
};

// Pixels drawn for a layer: a part of it, rendered for one layer size.
struct LayerContents {
    QImage image;
    geo::Rect localRect;   // the part shown, in layer points from the layer's bottom-left corner
    geo::Size renderedFor; // the layer size the pixels were rendered at
    bool stale = true;     // the layer asked to redisplay since
};

class ViewLayer {
public:
    // How a layer follows a change of the view's height.
    enum class Resizing { KeepsTopDistance, FollowsHeight };

    explicit ViewLayer(QString name, Resizing resizing = Resizing::KeepsTopDistance);

    const QString& name() const { return name_; }
    Resizing resizing() const { return resizing_; }

    LayerGeometry model;
    LayerOverrides presentation; // what running (or held) animations show instead
    bool hidden = false;
    LayerContents contents;

    // What is shown: the model with the animations' values in place.
    LayerGeometry presented() const;

    geo::Rect frame() const { return model.frame(); }
    void setFrame(const geo::Rect& frame) { model.setFrame(frame); }
    const QTransform& transform() const { return model.transform; }
    void setTransform(const QTransform& transform) { model.transform = transform; }
    bool hasIdentityTransform() const { return model.transform.isIdentity(); }

    void setNeedsDisplay() { contents.stale = true; }

    // Follows the view's height growing by dh points (the width moves no layer).
    void viewDidResize(double dh);

private:
    QString name_;
    Resizing resizing_;
};
