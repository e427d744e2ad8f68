// The working copy made off the main thread (see the header).
#include "canvas/WorkingCopyPreparation.h"

#include "canvas/CanvasGraph.h"
#include "platform/foundation/Dispatch.h"

#include <QObject>

#include <algorithm>
#include <cstring>
#include <vector>

WorkingCopyPreparation::WorkingCopyPreparation(QObject& context) : context_(&context)
{
}

ci::Image WorkingCopyPreparation::start(const Picture& picture, const ci::Image& graph, Ready ready)
{
    const ci::Rect extent = graph.extent();
    const ci::Image standIn = ci::Image::fromPicture(
        nearestSample(picture, QSize(int(extent.width), int(extent.height))));
    ready_ = std::move(ready);
    pending_ = true;
    const int generation = ++generation_;
    // Started once this turn is over, so that the rest of the turn (the canvas laying out the new
    // picture) does not share the cores with it.
    Dispatch::main().async([context = context_, this, graph, generation, standIn,
                            depth = picture.bitsPerComponent(), space = picture.colorSpace()] {
        if (context && generation == generation_)
            render(generation, graph, standIn, depth, space);
    });
    return standIn;
}

void WorkingCopyPreparation::render(int generation, const ci::Image& graph,
                                    const ci::Image& standIn, int depth, const ColorSpace& space)
{
    Dispatch::global(Dispatch::Priority::High)
        .async([context = context_, this, graph, generation, standIn, depth, space] {
            // At background priority, so that drawing meanwhile is not held up.
            const ci::Image filtered =
                ci::Image::fromPicture(CanvasGraph::render(graph, depth, space, true));
            Dispatch::main().async([context, this, generation, standIn, filtered] {
                // The preparation lives as long as its canvas.
                if (context)
                    deliver(generation, standIn, filtered);
            });
        });
}

void WorkingCopyPreparation::cancel()
{
    ++generation_;
    pending_ = false;
}

void WorkingCopyPreparation::deliver(int generation, const ci::Image& standIn,
                                     const ci::Image& filtered)
{
    if (generation != generation_)
        return;
    pending_ = false;
    if (!filtered.isNull() && ready_)
        ready_(standIn, filtered);
}

Picture WorkingCopyPreparation::nearestSample(const Picture& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    const int pixelBytes = picture.bytesPerPixel();
    const std::size_t rowBytes = std::size_t(size.width()) * pixelBytes;
    // The source column of each target column, worked out once for all rows.
    std::vector<std::size_t> columnOffsets(size.width());
    const double stepX = double(picture.width()) / size.width();
    for (int x = 0; x < size.width(); ++x)
        columnOffsets[x] =
            std::size_t(std::min(int((x + 0.5) * stepX), picture.width() - 1)) * pixelBytes;
    std::vector<std::uint8_t> pixels(rowBytes * size.height());
    const double stepY = double(picture.height()) / size.height();
    for (int y = 0; y < size.height(); ++y) {
        const std::uint8_t* source =
            picture.scanLine(std::min(int((y + 0.5) * stepY), picture.height() - 1));
        std::uint8_t* target = pixels.data() + rowBytes * y;
        for (const std::size_t offset : columnOffsets) {
            std::memcpy(target, source + offset, pixelBytes);
            target += pixelBytes;
        }
    }
    return Picture::fromPixels(size.width(), size.height(), picture.bitsPerComponent(),
                               std::move(pixels), 0, picture.colorSpace());
}
