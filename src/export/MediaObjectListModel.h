#pragma once
// The pictures of one folder in the media browser, for an icon view: each row's name and its
// thumbnail once made (a blank tile until then).
#include "export/MediaObject.h"
#include "export/MediaThumbnailQueue.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <vector>

class MediaObjectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The longer side of a thumbnail, in pixels.
    static constexpr int kThumbnailSize = 160;

    explicit MediaObjectListModel(QObject* parent = nullptr);
    ~MediaObjectListModel() override;

    void setObjects(std::vector<MediaObject> objects);
    const std::vector<MediaObject>& objects() const { return objects_; }
    const MediaObject* objectAt(int row) const;

    MediaThumbnailQueue& thumbnails() { return thumbnails_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<MediaObject> objects_;
    std::vector<QPixmap> pixmaps_; // made on the main thread from the queue's images
    MediaThumbnailQueue thumbnails_{kThumbnailSize};
    QPixmap blankTile_;
};
