// The canvas's bakes and snapshots (see the header).
#include "canvas/CanvasBaker.h"

#include "canvas/CanvasGraph.h"
#include "canvas/CanvasNotifications.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SerialQueue.h"

CanvasBaker::CanvasBaker(QObject& context, std::unique_ptr<SnapshotStore> snapshots)
    : context_(&context), snapshots_(std::move(snapshots))
{
}

CanvasBaker::~CanvasBaker() = default;

SerialQueue& CanvasBaker::queue()
{
    // The queue is created on first use, so a baker that never baked starts no queue.
    if (!queue_)
        queue_ = std::make_unique<SerialQueue>(QStringLiteral("creatingFullSizeImageQueue"));
    return *queue_;
}

void CanvasBaker::bake(const ci::Image& full, int bitsPerComponent, const ColorSpace& colorSpace,
                       Finished finished)
{
    // The ticket is taken on the main thread before queueing, so finish can later tell whether the
    // base picture changed meanwhile.
    const Ticket ticket = bakes_.begin();
    // Undo stays disabled once a bake is queued; this method never enables it again.
    NotificationCenter::defaultCenter().post(CanvasNotifications::kDisableUndo);
    queue().async([context = context_, full, bitsPerComponent, colorSpace, ticket,
                   finished = std::move(finished)] {
        const Picture picture = CanvasGraph::render(full, bitsPerComponent, colorSpace, true);
        // The result comes back on the main thread, and finished runs only if the canvas still
        // exists there.
        Dispatch::main().async([context, picture, ticket, finished] {
            if (context)
                finished({picture, ticket});
        });
    });
}

CanvasBaker::Outcome CanvasBaker::finish(Ticket ticket, bool drawing, bool haveChanges)
{
    return bakes_.finish(ticket, drawing, haveChanges);
}

std::optional<CanvasBaker::Bake> CanvasBaker::takeBakeHeldDuringStroke()
{
    // Hands over the held bake and clears it, so a second take returns nothing.
    return std::exchange(heldDuringStroke_, std::nullopt);
}

void CanvasBaker::setSnapshotStore(std::unique_ptr<SnapshotStore> snapshots)
{
    snapshots_ = std::move(snapshots);
    // A prepared path belongs to the old store, so it is dropped.
    preparedPathForUndo_.reset();
}

void CanvasBaker::saveSnapshot(const Picture& picture)
{
    NotificationCenter::defaultCenter().post(CanvasNotifications::kDisableUndo);
    // Undo is enabled again on the main thread when the write reports back, whether it succeeded
    // or not.
    preparedPathForUndo_ = snapshots_->save(picture, [](bool) {
        NotificationCenter::defaultCenter().postOnMain(
            Notification{CanvasNotifications::kEnableUndo, nullptr, {}});
    });
}

Picture CanvasBaker::loadSnapshot(const SnapshotHandle& snapshot) const
{
    return snapshots_->load(snapshot);
}

void CanvasBaker::setPreparedPathForUndo(SnapshotHandle snapshot)
{
    preparedPathForUndo_ = std::move(snapshot);
}

SnapshotHandle CanvasBaker::takePreparedPathForUndo()
{
    return std::exchange(preparedPathForUndo_, nullptr);
}

void CanvasBaker::waitForBackgroundWork()
{
    // An empty sync block returns once every bake queued before it has rendered. Their main-thread
    // hand-offs may still be pending.
    if (queue_)
        queue_->sync([] {});
    snapshots_->waitForWrites();
}
