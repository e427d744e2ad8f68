// The CPU surface: a plain widget with the drawing interface of the OpenGL surface, painting
// through QPainter. It is the surface tests use offscreen (where OpenGL is not available). It
// keeps one display context for all its redraws and recomputes only the dirty part of a frame.
//
// Unlike the OpenGL surface it does not draw the clone cursor (it still keeps and redraws its
// rectangle), and it draws nothing when printed.
#pragma once

#include "platform/ci/CIDrawingSurface.h"
#include "platform/image/ColorSpace.h"

#include <QWidget>

class TLCIDrawingImageView : public QWidget, public CIDrawingSurface {
    Q_OBJECT
public:
    explicit TLCIDrawingImageView(QWidget* parent = nullptr);

    // The output colour space of drawing; untagged here.
    virtual ColorSpace colorSpace() const { return {}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ci::Context context_;
    geo::Rect lastBounds_;
};
