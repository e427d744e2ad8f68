// An image of the lazy graph: an immutable, cheaply copied handle on a node that says how to make
// pixels, never the pixels themselves. Nothing is computed until a Context renders a region.
//
// Coordinates are y-up pixel units: a picture of w x h pixels has the extent (0, 0, w, h) with its
// top row at y = h - 1. Extents may be infinite (a constant colour) or fractional (after a
// transform). Pixels outside the extent are transparent black. In the working space every
// pixel is premultiplied float RGBA.
//
//   ci::Image photo = ci::Image::fromPicture(picture);
//   ci::Image half = photo.transformed(QTransform::fromScale(0.5, 0.5));   // box-prefiltered
//   ci::Image part = half.croppedTo({0, 0, 100, 100});
//
// A default-constructed image is null ("no image"); equality is identity of the node.
#pragma once

#include "platform/ci/Color.h"
#include "platform/ci/Rect.h"

#include <QTransform>

#include <memory>

class Picture;

namespace ci {

namespace detail {
class Node;
}

class Image {
public:
    Image() = default;
    explicit Image(std::shared_ptr<const detail::Node> node) : node_(std::move(node)) {}

    // The picture's pixels, its top row at the top of the extent (0, 0, width, height). A null
    // picture gives a null image.
    static Image fromPicture(const Picture& picture);
    // The colour everywhere (infinite extent).
    static Image constantColor(const Color& color);
    // An image with an empty extent.
    static Image empty();

    bool isNull() const { return !node_; }
    explicit operator bool() const { return !isNull(); }

    // Empty for a null image.
    Rect extent() const;

    // The part inside rect; the image itself when rect holds the whole extent.
    Image croppedTo(const Rect& rect) const;
    // Mapped by transform (points of this image to points of the result). Bilinear sampling;
    // when the transform shrinks, the image is first averaged over boxes of whole pixels so
    // that no pixel is skipped. The identity gives the image itself; whole-pixel translations
    // move pixels without resampling.
    Image transformed(const QTransform& transform) const;
    Image translated(double dx, double dy) const;

    const std::shared_ptr<const detail::Node>& node() const { return node_; }

    friend bool operator==(const Image& a, const Image& b) { return a.node_ == b.node_; }

private:
    std::shared_ptr<const detail::Node> node_;
};

} // namespace ci
