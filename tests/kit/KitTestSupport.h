#pragma once
// Small helpers of the kit's tests: counting notifications, and reading a widget's pixels.
#include "platform/foundation/NotificationCenter.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace kittest {

// Counts the posts of one notification name while it lives.
class NotificationCounter {
public:
    explicit NotificationCounter(const QString& name)
        : token_(NotificationCenter::defaultCenter().addObserver(name, nullptr,
                                                                 [this](const Notification& n) {
                                                                     ++count_;
                                                                     last_ = n;
                                                                 }))
    {
    }
    int count() const { return count_; }
    const Notification& last() const { return last_; }

private:
    int count_ = 0;
    Notification last_;
    ObserverToken token_;
};

// The widget drawn into an image at one pixel per point.
inline QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// True when the colours match within a small tolerance per channel.
inline bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Shows a window and waits until it is on screen, so that its layout has run.
inline bool showAndWait(QWidget& window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace kittest
