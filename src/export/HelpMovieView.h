#pragma once
// The picture of a help movie: the player's frames drawn on the CPU, scaled to fit the view with
// their proportions kept, on black. Frames come through a video sink without graphics-card
// sharing, so the movie plays the same on every display, software OpenGL included (the card-
// sharing path of the video widget never starts playing there).
#include <QImage>
#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

class HelpMovieView : public QWidget {
    Q_OBJECT
public:
    explicit HelpMovieView(QWidget* parent = nullptr);

    // The sink to give the player as its video output.
    QVideoSink* videoSink() const { return sink_; }
    // The last frame painted; null before the first one.
    const QImage& currentFrame() const { return frame_; }
    // Forgets the frame (a new movie starts on black).
    void clear();

    // Where a frame of frameSize is drawn in a view of viewSize: as large as fits, centred.
    static QRectF fittedRect(QSizeF frameSize, QSizeF viewSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    QVideoSink* sink_ = nullptr;
    QVideoFrame pendingFrame_;
    QImage frame_;
};
