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

const char* const vertexShader = R"(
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

const char* const fragmentShader = R"(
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

SampleCIView::~SampleCIView()
{
    if (!m_texture && !m_program)
        return;
    makeCurrent();
    if (m_texture)
        glDeleteTextures(1, &m_texture);
    m_program.reset();
    doneCurrent();
}

QSurfaceFormat SampleCIView::defaultPixelFormat()
{
    static const QSurfaceFormat format = [] {
        QSurfaceFormat f;
        f.setRedBufferSize(8);
        f.setGreenBufferSize(8);
        f.setBlueBufferSize(8);
        f.setAlphaBufferSize(8);
        f.setDepthBufferSize(0);
        f.setStencilBufferSize(0);
        f.setSwapInterval(1);
        return f;
    }();
    return format;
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glStencilMask(0);
    glClearColor(0, 0, 0, 0);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied source-over
    glEnable(GL_BLEND);

    m_program = std::make_unique<QOpenGLShaderProgram>();
    m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader);
    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader);
    m_program->bindAttributeLocation("position", 0);
    m_program->bindAttributeLocation("textureCoordinate", 1);
    m_program->link();
    glGenTextures(1, &m_texture);
    m_lastBounds = {};
    m_dirty = bounds();
}

void SampleCIView::updateMatrices()
{
    const geo::Rect current = bounds();
    if (current == m_lastBounds)
        return;
    const double dpr = devicePixelRatioF();
    glViewport(0, 0, int(std::lround(current.size.width * dpr)),
               int(std::lround(current.size.height * dpr)));
    m_projection.setToIdentity();
    m_projection.ortho(0, float(current.size.width), 0, float(current.size.height), -1, 1);
    m_modelView.setToIdentity();
    m_lastBounds = current;
    m_dirty = current;
    viewBoundsDidChange(current);
}

void SampleCIView::displayProfileChanged()
{
    ci::ContextOptions options;
    options.priority = ci::RenderPriority::Display;
    m_context = std::make_unique<ci::Context>(options);
}

void SampleCIView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    watchScreenChanges();
}

void SampleCIView::watchScreenChanges()
{
    QWindow* window = this->window()->windowHandle();
    if (m_watchingScreens || !window)
        return;
    m_watchingScreens = true;
    connect(window, &QWindow::screenChanged, this, [this] {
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
    m_dirty = m_dirty.united(rect);
}

void SampleCIView::paintGL()
{
    if (!m_context)
        displayProfileChanged();
    updateMatrices();
    const geo::Rect dirty = m_dirty.isEmpty() ? bounds() : m_dirty.intersected(bounds());
    m_dirty = {};
    const double dpr = devicePixelRatioF();
    const geo::Rect scissor =
        geo::Rect(dirty.origin.x * dpr, dirty.origin.y * dpr, dirty.size.width * dpr,
                  dirty.size.height * dpr)
            .integral();
    glScissor(int(scissor.origin.x), int(scissor.origin.y), int(scissor.size.width),
              int(scissor.size.height));
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);

    if (const std::optional<Frame> frame = frameToDraw())
        if (const std::optional<Blit> blit = renderFrame(*m_context, *frame, dirty, dpr))
            drawImage(blit->pixels, blit->target, blit->smooth);
    if (isCloneCursorShown() && !cloneCursor().extent().isEmpty()) {
        const Picture cursor = m_context->createPicture(cloneCursor(), cloneCursor().extent(), 8);
        drawImage(cursor.toQImage(), cloneCursorRect(), true);
    }

    glDisable(GL_SCISSOR_TEST);
    glFlush();
}

void SampleCIView::drawImage(const QImage& pixels, const geo::Rect& target, bool smooth)
{
    if (pixels.isNull() || target.isEmpty() || !m_program || !m_program->isLinked())
        return;
    const QImage rgba = pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.constBits());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The image's first row is its top: texture row 0 goes to the top edge of the quad.
    const float x0 = float(target.minX()), x1 = float(target.maxX());
    const float y0 = float(target.minY()), y1 = float(target.maxY());
    const GLfloat positions[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const GLfloat coordinates[] = {0, 1, 1, 1, 0, 0, 1, 0};

    m_program->bind();
    m_program->setUniformValue("matrix", m_projection * m_modelView);
    m_program->setUniformValue("pixels", 0);
    glActiveTexture(GL_TEXTURE0);
    m_program->enableAttributeArray(0);
    m_program->enableAttributeArray(1);
    m_program->setAttributeArray(0, GL_FLOAT, positions, 2);
    m_program->setAttributeArray(1, GL_FLOAT, coordinates, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_program->disableAttributeArray(0);
    m_program->disableAttributeArray(1);
    m_program->release();
}
