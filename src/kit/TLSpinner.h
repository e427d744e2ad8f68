#pragma once
// The busy spinner of the progress sheet: eleven skin images, "spinner00" to "spinner10", played in
// a loop once a second, centred in the view at the size of the last image.
#include "kit/SkinImage.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <vector>

class TLSpinner : public QWidget {
    Q_OBJECT
public:
    // Frames per loop and the loop's length.
    static constexpr int kFrameCount = 11;
    static constexpr int kLoopMilliseconds = 1000;

    explicit TLSpinner(QWidget* parent = nullptr);

    // The frame images in play order; missing frames are null.
    const std::vector<SkinImage>& frames() const { return frames_; }
    // The frame shown at a time (milliseconds) into the loop.
    static int frameAt(qint64 milliseconds);
    int currentFrame() const;
    // Where the frames are drawn: the last frame's size, centred (the design's y-up rule).
    QRectF imageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void commonInit();

    std::vector<SkinImage> frames_;
    QElapsedTimer clock_;
    QTimer ticker_;
};
