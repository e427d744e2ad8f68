#pragma once
// The canvas's working copy of a large picture (WorkingResolution), made off the main thread.
//
// Box-filtering a 40-megapixel photo down to the working size takes a few hundred milliseconds,
// far too long for the main thread while a photo opens or a crop is installed. So a stand-in of
// the same size, sampled from the nearest pixels in a few milliseconds, is handed back at once,
// and the filtered copy is rendered on a global queue. It comes back on the main thread only while
// it is still the latest one asked for and the canvas lives; a newer start or a cancel drops it.
#include "platform/ci/Image.h"
#include "platform/image/ColorSpace.h"
#include "platform/image/Picture.h"

#include <QPointer>
#include <QSize>

#include <functional>

class QObject;

class WorkingCopyPreparation {
public:
    // Runs on the main thread with the stand-in the copy was started for and the filtered copy.
    using Ready = std::function<void(const ci::Image& standIn, const ci::Image& filtered)>;

    // Copies come back only while context (the canvas) lives.
    explicit WorkingCopyPreparation(QObject& context);

    // Starts rendering `graph` (the picture's working copy as a graph) at the picture's depth and
    // answers the stand-in: the picture sampled at the graph's size.
    ci::Image start(const Picture& picture, const ci::Image& graph, Ready ready);
    // Drops the copy on its way, if any.
    void cancel();
    bool isPending() const { return pending_; }

    // The picture scaled to size by taking the pixel nearest to each target pixel's centre.
    static Picture nearestSample(const Picture& picture, QSize size);

private:
    void render(int generation, const ci::Image& graph, const ci::Image& standIn, int depth,
                const ColorSpace& space);
    void deliver(int generation, const ci::Image& standIn, const ci::Image& filtered);

    QPointer<QObject> context_;
    Ready ready_;
    int generation_ = 0;
    bool pending_ = false;
};
