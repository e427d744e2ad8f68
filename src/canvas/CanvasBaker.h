#pragma once
// The canvas's full-size bakes and undo snapshots.
//
// A bake renders the canvas's display chain into a full-size picture on the serial queue
// "creatingFullSizeImageQueue" and hands the picture back on the main thread, without waiting for
// it there, so releasing the canvas while a bake renders cannot deadlock. Every bake carries a
// ticket of the picture it was started on (BakeBookkeeping), which decides what its picture is
// for when it comes back. A picture that comes back during a stroke is held until the stroke's
// release settles it.
//
// Every new base picture gets a snapshot on disk (SnapshotStore); the snapshot of the current
// picture is the prepared undo path, which the next change registers as its undo step. Undo is
// disabled ("disableUNDO") while a snapshot or a bake is on its way and enabled again
// ("enableUNDO") once the snapshot is on disk.
#include "canvas/BakeBookkeeping.h"
#include "canvas/SnapshotStore.h"
#include "platform/ci/Image.h"
#include "platform/image/ColorSpace.h"
#include "platform/image/Picture.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class SerialQueue;

class CanvasBaker {
public:
    using Outcome = BakeBookkeeping::Outcome;
    using Ticket = BakeBookkeeping::Ticket;
    // A bake's picture and the ticket it was started with.
    struct Bake {
        Picture picture;
        Ticket ticket;
    };
    using Finished = std::function<void(const Bake& bake)>;

    // Bakes come back only while context (the canvas) lives.
    CanvasBaker(QObject& context, std::unique_ptr<SnapshotStore> snapshots);
    // Lets the bakes already queued finish first.
    ~CanvasBaker();
    CanvasBaker(const CanvasBaker&) = delete;
    CanvasBaker& operator=(const CanvasBaker&) = delete;

    // ---- Bakes ----
    bool isPending() const { return bakes_.isPending(); }
    bool isCurrent(Ticket ticket) const { return bakes_.isCurrent(ticket); }
    // A new picture became the base: nothing is pending for it.
    void newPicture() { bakes_.newPicture(); }
    // Renders full at the depth into a picture on the queue and hands it to finished on the main
    // thread.
    void bake(const ci::Image& full, int bitsPerComponent, const ColorSpace& colorSpace,
              Finished finished);
    // What the returned bake is for (`drawing`: a stroke is in progress; `haveChanges`: the
    // display chain changed since the bake was taken).
    Outcome finish(Ticket ticket, bool drawing, bool haveChanges);
    // The bake that came back during a stroke, kept for the stroke's release.
    void holdDuringStroke(const Bake& bake) { heldDuringStroke_ = bake; }
    bool hasBakeHeldDuringStroke() const { return heldDuringStroke_.has_value(); }
    std::optional<Bake> takeBakeHeldDuringStroke();

    // ---- Snapshots ----
    // Where snapshots go from now on.
    void setSnapshotStore(std::unique_ptr<SnapshotStore> snapshots);
    // Writes a snapshot of the picture and makes it the prepared undo path.
    void saveSnapshot(const Picture& picture);
    // Waits for the snapshot's write and reads it; null when it cannot be read.
    Picture loadSnapshot(const SnapshotHandle& snapshot) const;
    const SnapshotHandle& preparedPathForUndo() const { return preparedPathForUndo_; }
    void setPreparedPathForUndo(SnapshotHandle snapshot);
    // The prepared undo path, which is forgotten.
    SnapshotHandle takePreparedPathForUndo();

    // Waits for the bake queue and the snapshot writer (tests and shut-down).
    void waitForBackgroundWork();

private:
    SerialQueue& queue();

    QPointer<QObject> context_;
    BakeBookkeeping bakes_;
    std::optional<Bake> heldDuringStroke_;
    SnapshotHandle preparedPathForUndo_;
    std::unique_ptr<SnapshotStore> snapshots_;
    // Declared last, so it goes first: a bake still rendering ends before the rest.
    std::unique_ptr<SerialQueue> queue_;
};
