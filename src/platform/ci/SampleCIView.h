// The OpenGL surface the painting canvas draws on: shows one image graph through its own display
// context, redrawing only the dirty part of the view (scissor box) from the visible part of the
// picture, with the fast path and the clone-target cursor of CIDrawingSurface.
//
// Pictures are rendered by the ci context into textures and drawn as quads through an
// orthographic projection of the view's bounds (y-up, like the models), blended as premultiplied
// source-over. The context is remade when the window moves to another screen.
#pragma once

#include "platform/ci/CIDrawingSurface.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <memory>

class QOpenGLShaderProgram;

class SampleCIView : public QOpenGLWidget, public CIDrawingSurface, protected QOpenGLFunctions {
    Q_OBJECT
public:
    explicit SampleCIView(QWidget* parent = nullptr);
    ~SampleCIView() override;

    // The surface format of every such view: 8-bit RGBA, no depth or stencil, synchronised to
    // the display.
    static QSurfaceFormat defaultPixelFormat();

    // The image through CIAffineTransform with the identity.
    ci::Image identityFromImage(const ci::Image& image) const;

    // Viewport and projection for the current bounds; sends viewBoundsDidChange when they changed.
    void updateMatrices();
    const QMatrix4x4& projection() const { return projection_; }
    const QMatrix4x4& modelView() const { return modelView_; }

    bool displaysWhenScreenProfileChanges() const { return true; }
    // (Re)makes the drawing context.
    void displayProfileChanged();

protected:
    void initializeGL() override; // the platform's prepareOpenGL
    void paintGL() override;      // the platform's drawRect
    void showEvent(QShowEvent* event) override;
    void didMarkForDisplay(const geo::Rect& rect) override;

private:
    void prepareOpenGL();
    void drawImage(const QImage& pixels, const geo::Rect& target, bool smooth);
    void watchScreenChanges();

    std::unique_ptr<ci::Context> context_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    unsigned int texture_ = 0;
    QMatrix4x4 projection_;
    QMatrix4x4 modelView_;
    geo::Rect lastBounds_;
    geo::Rect dirty_; // view coordinates still to redraw
    bool watchingScreens_ = false;
};
