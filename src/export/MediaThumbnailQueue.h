#pragma once
// Makes the media browser's thumbnails on the global queue, a few at a time (one per core), in
// the order asked, with the rows on screen moved to the front. A new list of files drops what was
// not made yet; thumbnails of the old list that are still being made are thrown away.
#include <QImage>
#include <QObject>
#include <QStringList>

#include <deque>
#include <vector>

class MediaThumbnailQueue : public QObject {
    Q_OBJECT
public:
    // maxPixelSize: the longer side of a thumbnail; concurrency: thumbnails made at once (0: one
    // per core the process may use).
    explicit MediaThumbnailQueue(int maxPixelSize, int concurrency = 0, QObject* parent = nullptr);
    ~MediaThumbnailQueue() override;

    int maxPixelSize() const { return maxPixelSize_; }
    // The files to make thumbnails of, one per row; every row is queued in order.
    void setPaths(const QStringList& paths);
    // Moves the rows to the front of the queue, in the order given.
    void prioritize(const QList<int>& rows);

    // The row's thumbnail; null until made (and for a file that is not a picture).
    QImage thumbnail(int row) const;
    bool isDone(int row) const;
    int pendingCount() const { return int(pending_.size()) + running_; }

signals:
    void thumbnailReady(int row);

private:
    void startNext();
    void finished(unsigned generation, int row, const QImage& thumbnail);

    int maxPixelSize_;
    int concurrency_;
    QStringList paths_;
    std::vector<QImage> thumbnails_;
    std::vector<bool> done_;
    std::deque<int> pending_;
    int running_ = 0;
    unsigned generation_ = 0;
};
