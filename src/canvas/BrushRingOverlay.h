#pragma once
// A transparent layer over the canvas that draws the brush ring at the pointer when the ring is
// too large to be a cursor. It never takes mouse events; it is shown only while it has a ring and
// the pointer is over the canvas.
#include "platform/ui/Geometry.h"

#include <QImage>
#include <QWidget>

class BrushRingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit BrushRingOverlay(QWidget* canvas);

    // The ring to draw (a null image: none) and its centre in the canvas.
    void setRing(const QImage& ring);
    void setCentre(geo::Point centre);
    const QImage& ring() const { return ring_; }
    geo::Point centre() const { return centre_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ringRect() const;

    QImage ring_;
    geo::Point centre_;
};
