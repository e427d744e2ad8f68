// Drawing frames through OpenGL. A frame renders the dirty part of the picture on the CPU (tiled,
// threaded) and uploads it as one texture; the GL side only blits, under a scissor box.
#include "platform/ci/SampleCIView.h"

#include "platform/ci/Filter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/image/Picture.h"
#include "platform/ui/YFlip.h"

#include <QOpenGLShaderProgram>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

// Passes each quad corner's texture coordinate through and places the corner by one matrix,
// projection times model-view.
const char* const kVertexShader = R"(
attribute highp vec2 position;
attribute highp vec2 textureCoordinate;
uniform highp mat4 matrix;
varying highp vec2 coordinate;
void main()
{
    coordinate = textureCoordinate;
    gl_Position = matrix * vec4(position, 0.0, 1.0);
}
)";

// Samples the bound texture unchanged; its pixels are already premultiplied, matching the blend
// function set in prepareOpenGL.
const char* const kFragmentShader = R"(
uniform sampler2D pixels;
varying highp vec2 coordinate;
void main()
{
    gl_FragColor = texture2D(pixels, coordinate);
}
)";

} // namespace

SampleCIView::SampleCIView(QWidget* parent)
    : QOpenGLWidget(parent), CIDrawingSurface(static_cast<QWidget&>(*this))
{
    setFormat(defaultPixelFormat());
    // Keep the framebuffer between frames, so a frame redraws only its dirty part.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

// GL objects can only be deleted with the widget's context current; if initializeGL never ran
// there is nothing to delete, and the context is left untouched.
SampleCIView::~SampleCIView()
{
    if (!texture_ && !program_)
        return;
    makeCurrent();
    if (texture_)
        glDeleteTextures(1, &texture_);
    // Reset while the context is current, since QOpenGLShaderProgram frees its GL program when
    // destroyed.
    program_.reset();
    doneCurrent();
}

QSurfaceFormat SampleCIView::defaultPixelFormat()
{
    // Built once on the first call and returned by value each time.
    static const QSurfaceFormat kFormat = [] {
        QSurfaceFormat f;
        f.setRedBufferSize(8);
        f.setGreenBufferSize(8);
        f.setBlueBufferSize(8);
        f.setAlphaBufferSize(8);
        f.setDepthBufferSize(0);
        f.setStencilBufferSize(0);
        // Swap interval 1 ties buffer swaps to the display refresh.
        f.setSwapInterval(1);
        return f;
    }();
    return kFormat;
}

ci::Image SampleCIView::identityFromImage(const ci::Image& image) const
{
    return ci::Filter::filterWithName("CIAffineTransform",
                                      {{"inputImage", image}, {"inputTransform", QTransform()}})
        ->outputImage();
}

void SampleCIView::initializeGL()
{
    initializeOpenGLFunctions();
    prepareOpenGL();
}

void SampleCIView::prepareOpenGL()
{
    // The scissor test is off here; paintGL turns it on only around its own drawing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glStencilMask(0);
    glClearColor(0, 0, 0, 0);
    // For example, a source pixel with alpha 0.5 keeps half of what lies beneath it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied source-over
    glEnable(GL_BLEND);

    program_ = std::make_unique<QOpenGLShaderProgram>();
    program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    // Locations 0 and 1 must be bound before linking, so that setAttributeArray(0) and (1) in
    // drawImage reach position and textureCoordinate.
    program_->bindAttributeLocation("position", 0);
    program_->bindAttributeLocation("textureCoordinate", 1);
    // The result is not checked here; drawImage tests isLinked and draws nothing when linking
    // failed.
    program_->link();
    glGenTextures(1, &texture_);
    // Clearing lastBounds_ makes the next updateMatrices set the viewport and projection for the
    // new context; the whole view is marked dirty for the first frame.
    lastBounds_ = {};
    dirty_ = bounds();
}

void SampleCIView::updateMatrices()
{
    const geo::Rect current = bounds();
    // Unchanged bounds skip the work, so viewBoundsDidChange is sent only on a real change.
    if (current == lastBounds_)
        return;
    const double dpr = devicePixelRatioF();
    // The viewport is in device pixels: bounds of 400 x 300 at a ratio of 2 give 800 x 600,
    // rounded to the nearest.
    glViewport(0, 0, int(std::lround(current.size.width * dpr)),
               int(std::lround(current.size.height * dpr)));
    projection_.setToIdentity();
    // The projection is in view units with y 0 at the bottom, like the y-up models; the pixel
    // ratio appears only in the viewport.
    projection_.ortho(0, float(current.size.width), 0, float(current.size.height), -1, 1);
    modelView_.setToIdentity();
    lastBounds_ = current;
    // A new size makes the kept framebuffer stale, so everything is redrawn.
    dirty_ = current;
    viewBoundsDidChange(current);
}

void SampleCIView::displayProfileChanged()
{
    ci::ContextOptions options;
    options.priority = ci::RenderPriority::Display;
    // Each call makes a new context for display priority; unique_ptr releases the old one.
    context_ = std::make_unique<ci::Context>(options);
}

void SampleCIView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    // Called on every show; watchScreenChanges connects only once.
    watchScreenChanges();
}

void SampleCIView::watchScreenChanges()
{
    QWindow* window = this->window()->windowHandle();
    // There may be no window handle yet. The flag stops a second connection, which would repeat
    // the work on each screen change.
    if (watchingScreens_ || !window)
        return;
    watchingScreens_ = true;
    connect(window, &QWindow::screenChanged, this, [this] {
        // Queued on the main queue and guarded by QPointer, so a view destroyed before the task
        // runs is skipped.
        Dispatch::main().async([view = QPointer<SampleCIView>(this)] {
            if (!view)
                return;
            view->displayProfileChanged();
            view->update();
        });
    });
}

void SampleCIView::didMarkForDisplay(const geo::Rect& rect)
{
    // Marks pile up until the next paintGL uses and clears them.
    dirty_ = dirty_.united(rect);
}

void SampleCIView::paintGL()
{
    // The context is made on the first paint if not before.
    if (!context_)
        displayProfileChanged();
    // Runs before the dirty area is computed, because a change of bounds marks the whole view
    // dirty.
    updateMatrices();
    // An empty dirty_ means a repaint with no marks, such as one from the window system, so the
    // whole view is redrawn; otherwise the marks are clipped to the bounds.
    const geo::Rect dirty = dirty_.isEmpty() ? bounds() : dirty_.intersected(bounds());
    // Cleared now, so the next frame starts with no leftover area.
    dirty_ = {};
    const double dpr = devicePixelRatioF();
    // glScissor works in framebuffer pixels with a bottom-left origin, so the y-up rectangle only
    // needs scaling: an origin of 10, 20 at a ratio of 2 becomes 20, 40.
    const geo::Rect scissor = geo::Rect(dirty.origin.x * dpr, dirty.origin.y * dpr,
                                        dirty.size.width * dpr, dirty.size.height * dpr)
                                  .integral();
    glScissor(int(scissor.origin.x), int(scissor.origin.y), int(scissor.size.width),
              int(scissor.size.height));
    glEnable(GL_SCISSOR_TEST);
    // Clears only the scissored part to transparent, keeping the rest of the framebuffer from
    // earlier frames.
    glClear(GL_COLOR_BUFFER_BIT);

    // When there is no frame or no blit, the cleared area stays transparent.
    if (const std::optional<Frame> frame = frameToDraw())
        if (const std::optional<Blit> blit = renderFrame(*context_, *frame, dirty, dpr))
            drawImage(blit->pixels, blit->target, blit->smooth);
    if (isCloneCursorShown() && !cloneCursor().extent().isEmpty()) {
        // The cursor picture is rendered again from its own extent on every frame.
        const Picture cursor = context_->createPicture(cloneCursor(), cloneCursor().extent(), 8);
        // Drawn after the frame, so it blends over it.
        drawImage(cursor.toQImage(), cloneCursorRect(), true);
    }

    // Turned off again, so GL work outside paintGL is not clipped.
    glDisable(GL_SCISSOR_TEST);
    glFlush();
}

void SampleCIView::drawImage(const QImage& pixels, const geo::Rect& target, bool smooth)
{
    // No image, an empty target or an unlinked program draws nothing.
    if (pixels.isNull() || target.isEmpty() || !program_ || !program_->isLinked())
        return;
    // Converted to 8-bit premultiplied RGBA, so the bytes match GL_RGBA/GL_UNSIGNED_BYTE and the
    // premultiplied blend.
    const QImage rgba = pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Every RGBA8888 row is a multiple of 4 bytes, so alignment 4 fits.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The texture is specified again on each draw and takes each image's size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.constBits());
    // Smooth picks bilinear sampling when the image is scaled; nearest keeps pixels sharp.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The image's first row is its top: texture row 0 goes to the top edge of the quad.
    const float x0 = float(target.minX()), x1 = float(target.maxX());
    const float y0 = float(target.minY()), y1 = float(target.maxY());
    // Strip order in y-up units: bottom-left, bottom-right, top-left, top-right.
    const GLfloat positions[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const GLfloat coordinates[] = {0, 1, 1, 1, 0, 0, 1, 0};

    program_->bind();
    program_->setUniformValue("matrix", projection_ * modelView_);
    program_->setUniformValue("pixels", 0);
    glActiveTexture(GL_TEXTURE0);
    program_->enableAttributeArray(0);
    program_->enableAttributeArray(1);
    program_->setAttributeArray(0, GL_FLOAT, positions, 2);
    program_->setAttributeArray(1, GL_FLOAT, coordinates, 2);
    // Two triangles covering the target quad.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program_->disableAttributeArray(0);
    program_->disableAttributeArray(1);
    program_->release();
}
