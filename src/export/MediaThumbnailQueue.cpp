// MediaThumbnailQueue: the queue itself lives on the main thread; only the making of one
// thumbnail runs on a worker, whose result comes back tagged with the list it belongs to.
#include "export/MediaThumbnailQueue.h"

#include "export/MediaThumbnails.h"
#include "platform/foundation/Dispatch.h"

#include <QPointer>
#include <QThread>

#include <algorithm>

// A concurrency of 0 or less takes QThread::idealThreadCount(), at least 1; with 8 threads, up to
// 8 thumbnails are made at once.
MediaThumbnailQueue::MediaThumbnailQueue(int maxPixelSize, int concurrency, QObject* parent)
    : QObject(parent), maxPixelSize_(maxPixelSize),
      concurrency_(concurrency > 0 ? concurrency : std::max(1, QThread::idealThreadCount()))
{
}

MediaThumbnailQueue::~MediaThumbnailQueue() = default;

void MediaThumbnailQueue::setPaths(const QStringList& paths)
{
    // The new generation is what lets finished() drop the results of earlier lists; running_ is
    // deliberately not reset here.
    ++generation_;
    paths_ = paths;
    thumbnails_.assign(std::size_t(paths.size()), QImage());
    done_.assign(std::size_t(paths.size()), false);
    pending_.clear();
    for (int row = 0; row < paths.size(); ++row)
        pending_.push_back(row);
    // Workers of the old list still count until they come back.
    startNext();
}

void MediaThumbnailQueue::prioritize(const QList<int>& rows)
{
    // Walking backwards and pushing each row to the front leaves them in the given order: rows {4,
    // 9} push 9, then 4, so 4 ends up first. Rows already running, already done or not in the list
    // are skipped.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto found = std::find(pending_.begin(), pending_.end(), *row);
        if (found == pending_.end())
            continue;
        pending_.erase(found);
        pending_.push_front(*row);
    }
}

QImage MediaThumbnailQueue::thumbnail(int row) const
{
    return row >= 0 && row < int(thumbnails_.size()) ? thumbnails_[std::size_t(row)] : QImage();
}

bool MediaThumbnailQueue::isDone(int row) const
{
    return row >= 0 && row < int(done_.size()) && done_[std::size_t(row)];
}

void MediaThumbnailQueue::startNext()
{
    // Fills every free slot; called from setPaths() and after each result, so the pool refills as
    // workers finish.
    while (running_ < concurrency_ && !pending_.empty()) {
        const int row = pending_.front();
        pending_.pop_front();
        ++running_;
        Dispatch::global(Dispatch::Priority::High)
            .async([path = paths_[row], size = maxPixelSize_, row, generation = generation_,
                    self = QPointer<MediaThumbnailQueue>(this)] {
                const QImage thumbnail = MediaThumbnails::thumbnailForFile(path, size);
                // The result is posted back to the main queue, so finished() and every change to
                // the queue's state run on one thread.
                Dispatch::main().async([self, generation, row, thumbnail] {
                    if (self)
                        self->finished(generation, row, thumbnail);
                });
            });
    }
}

void MediaThumbnailQueue::finished(unsigned generation, int row, const QImage& thumbnail)
{
    // The slot is freed for every result, stale or not, because it was counted when the worker
    // started.
    --running_;
    // A result from an older list is dropped; its row may not exist in the current one.
    if (generation == generation_) {
        thumbnails_[std::size_t(row)] = thumbnail;
        done_[std::size_t(row)] = true;
        emit thumbnailReady(row);
    }
    startNext();
}
