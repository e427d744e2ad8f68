#pragma once
// One side of the before-and-after view: shows an 8-bit display copy of a picture centred in
// the view, scaled down proportionally when it does not fit (copies are made at the view's size,
// so they normally show pixel for pixel).
#include <QImage>
#include <QWidget>

class CompareImageView : public QWidget {
    Q_OBJECT
public:
    explicit CompareImageView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    // The view's size in device pixels, the size display copies are made for.
    QSize pixelSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
