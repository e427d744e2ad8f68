#pragma once
// A view that shows one skin image stretched over its bounds, at an alpha of its own. It never
// takes the mouse: clicks go to the view below (a button's icon, a scroller's backdrop).
#include "kit/SkinImage.h"

#include <QWidget>

class SkinImageView : public QWidget {
    Q_OBJECT
public:
    explicit SkinImageView(QWidget* parent = nullptr);
    SkinImageView(const SkinImage& image, QWidget* parent);

    const SkinImage& image() const { return image_; }
    void setImage(const SkinImage& image);

    qreal alphaValue() const { return alpha_; }
    void setAlphaValue(qreal alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinImage image_;
    qreal alpha_ = 1.0;
};
