// The image spinner. The frame follows the time since the spinner was made, so a late repaint
// never slows the loop; the ticker only runs while the spinner is shown.
#include "kit/TLSpinner.h"

#include "platform/ui/YFlip.h"

#include <QPainter>

#include <cmath>

TLSpinner::TLSpinner(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    commonInit();
}

void TLSpinner::commonInit()
{
    // Names are zero-padded to two digits, so frames 0 to 10 become "spinner00" to "spinner10".
    for (int frame = 0; frame < kFrameCount; ++frame)
        frames_.push_back(
            SkinImage::named(QStringLiteral("spinner%1").arg(frame, 2, 10, QLatin1Char('0'))));
    // Started once, so the frame depends only on the time since construction, not on how often
    // painting happens.
    clock_.start();
    // The ticker only asks for repaints, every 1000 / 11 = 90 ms in integer milliseconds; the
    // frame itself comes from the clock.
    ticker_.setInterval(kLoopMilliseconds / kFrameCount);
    connect(&ticker_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

int TLSpinner::frameAt(qint64 milliseconds)
{
    // The double modulo keeps negative times in the loop: -250 gives -250 + 1000 = 750, so frame
    // 750 x 11 / 1000 = 8; 999 gives frame 10, the last.
    const qint64 intoLoop =
        ((milliseconds % kLoopMilliseconds) + kLoopMilliseconds) % kLoopMilliseconds;
    return static_cast<int>(intoLoop * kFrameCount / kLoopMilliseconds);
}

int TLSpinner::currentFrame() const
{
    return frameAt(clock_.elapsed());
}

QRectF TLSpinner::imageRect() const
{
    // frames_ always holds eleven entries after commonInit, so back() is the last frame.
    const QSizeF imageSize = frames_.back().size();
    // The spare width is rounded before it is halved: a view 40 wide and an image 31 wide give 9 /
    // 2 = 4.5.
    const geo::Rect frame(std::round(width() - imageSize.width()) / 2.0,
                          std::round(height() - imageSize.height()) / 2.0, imageSize.width(),
                          imageSize.height());
    return geo::YFlip::inside(*this).toQt(frame);
}

QSize TLSpinner::sizeHint() const
{
    // Held to at least 1 x 1 so a null last frame still gives a usable hint.
    return frames_.back().size().toSize().expandedTo(QSize(1, 1));
}

void TLSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    frames_[currentFrame()].draw(painter, imageRect());
}

void TLSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ticker_.start();
}

void TLSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ticker_.stop();
}
