#pragma once
// The image buttons that stand in for a window's close, minimise and zoom buttons: 12-point grey
// discs that turn orange with their sign while the pointer is over the group of three.
#include "kit/SkinImage.h"

#include <QAbstractButton>

class TLWindowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Type : unsigned { Close = 0, Minimise = 1, Zoom = 2 };
    // Side of a window button, in points.
    static constexpr int kSize = 12;

    explicit TLWindowButton(unsigned type, QWidget* parent = nullptr);

    unsigned buttonType() const { return buttonType_; }
    bool isAlternateState() const { return isAlternateState_; }
    // Pointer over the button group; only a change redraws.
    void setIsAlternateState(bool alternate);
    // Chooses the image shown.
    virtual void validateImage();
    const SkinImage& shownImage() const { return shownImage_; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void setShownImage(const SkinImage& image);

private:
    unsigned buttonType_;
    bool isAlternateState_ = false;
    SkinImage buttonImage_;
    SkinImage buttonAlternateImage_;
    SkinImage shownImage_;
};
