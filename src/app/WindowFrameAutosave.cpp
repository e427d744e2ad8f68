// Window frame autosave over the user's settings.
#include "app/WindowFrameAutosave.h"

#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>
#include <QWidget>

#include <algorithm>

namespace {

// The frame is stored as a four-number list in x, y, width, height order, which is the order
// savedFrame reads back.
QVariantList frameValue(const QRect& frame)
{
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// The usable area of the screen the frame mostly lies on, else of the primary screen.
QRect availableAreaFor(const QRect& frame)
{
    // Starting with the primary screen means a frame that overlaps no screen (zero area
    // everywhere) falls back to the primary screen's area. On a tie, the first screen found wins,
    // because only a strictly larger overlap replaces the current best.
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

} // namespace

// The window is the parent, so this object is deleted with it. The event filter sees the window's
// Move and Resize events.
WindowFrameAutosave::WindowFrameAutosave(QWidget& window, UserDefaults& defaults)
    : QObject(&window), window_(&window), defaults_(defaults)
{
    window.installEventFilter(this);
}

void WindowFrameAutosave::setFrameAutosaveName(const QString& name)
{
    name_ = name;
    if (!name_.isEmpty())
        restoreFrame();
}

void WindowFrameAutosave::saveFrame() const
{
    // restoring_ is only set while restoreFrame calls setGeometry, so any move or resize delivered
    // during that call is not written back.
    if (name_.isEmpty() || !window_ || restoring_)
        return;
    // Only the normal frame is kept: maximised and full-screen frames come from the screen.
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    defaults_.setObject(name_, frameValue(window_->geometry()));
}

std::optional<QRect> WindowFrameAutosave::savedFrame(const UserDefaults& defaults,
                                                     const QString& name)
{
    const QVariantList values = defaults.array(name);
    // A value with other than exactly four entries, one that is not a number, or a zero or
    // negative size is rejected, and the window keeps its current frame.
    if (values.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = values[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect frame(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    return frame;
}

QRect WindowFrameAutosave::constrainedToScreen(const QRect& frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    // Example: frame (-50, 0, 2000, 800) in available (0, 0, 1920, 1080) is first cut to 1920x800.
    // The left edge is then clamped between 0 and 0 (right()+1 minus width, since QRect's right()
    // is left+width-1), giving (0, 0, 1920, 800).
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    fitted.moveLeft(
        std::clamp(fitted.left(), available.left(), available.right() + 1 - fitted.width()));
    fitted.moveTop(
        std::clamp(fitted.top(), available.top(), available.bottom() + 1 - fitted.height()));
    return fitted;
}

bool WindowFrameAutosave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        saveFrame();
    // The event is passed on to the base class, so the window still handles its own moves and
    // resizes.
    return QObject::eventFilter(watched, event);
}

void WindowFrameAutosave::restoreFrame()
{
    const std::optional<QRect> saved = savedFrame(defaults_, name_);
    if (!saved || !window_)
        return;
    restoring_ = true;
    window_->setGeometry(constrainedToScreen(*saved, availableAreaFor(*saved)));
    restoring_ = false;
}
