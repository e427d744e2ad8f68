#pragma once
// A photo-like picture for benchmarks: a painted gradient with soft discs and fine detail, so its
// JPEG has a camera-like size.
#include <QImage>
#include <QPainter>

namespace testsupport {

inline QImage paintedPhoto(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(60, 90, 40));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < size.height(); y += 37)
        for (int x = 0; x < size.width(); x += 41) {
            painter.setBrush(QColor((x * 7) % 256, (y * 3) % 256, (x ^ y) % 256, 90));
            painter.drawEllipse(QPoint(x, y), 19 + x % 13, 15 + y % 11);
        }
    return image;
}

} // namespace testsupport
