// MediaObjectListModel: rows are the objects; a thumbnail turns into a pixmap once, when it
// arrives, and only its row is redrawn.
#include "export/MediaObjectListModel.h"

// The blank tile is built once here, and data() returns it for every row whose thumbnail is not
// made yet or came back null.
MediaObjectListModel::MediaObjectListModel(QObject* parent) : QAbstractListModel(parent)
{
    QImage blank(kThumbnailSize, kThumbnailSize, QImage::Format_ARGB32_Premultiplied);
    blank.fill(QColor(0x33, 0x33, 0x33));
    blankTile_ = QPixmap::fromImage(blank);
    // The queue emits from finished(), which it runs through the main dispatch queue, so each
    // image is converted to a pixmap here on the main thread and only once; data() never converts
    // while painting. A null image stays a null pixmap, so that row keeps the blank tile.
    connect(&thumbnails_, &MediaThumbnailQueue::thumbnailReady, this, [this](int row) {
        const QImage image = thumbnails_.thumbnail(row);
        pixmaps_[std::size_t(row)] = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
        emit dataChanged(index(row), index(row), {Qt::DecorationRole});
    });
}

MediaObjectListModel::~MediaObjectListModel() = default;

void MediaObjectListModel::setObjects(std::vector<MediaObject> objects)
{
    // The reset brackets the swap so views drop their old indexes; pixmaps_ is resized to match
    // objects_ before endResetModel, keeping one pixmap per row, which the signal handler's
    // indexing relies on.
    beginResetModel();
    objects_ = std::move(objects);
    pixmaps_.assign(objects_.size(), QPixmap());
    QStringList paths;
    for (const MediaObject& object : objects_)
        paths << object.path();
    // An object without a local path adds an empty string, still one per row, so the queue's rows
    // stay the model's rows.
    thumbnails_.setPaths(paths);
    endResetModel();
}

const MediaObject* MediaObjectListModel::objectAt(int row) const
{
    return row >= 0 && row < int(objects_.size()) ? &objects_[std::size_t(row)] : nullptr;
}

int MediaObjectListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(objects_.size());
}

QVariant MediaObjectListModel::data(const QModelIndex& index, int role) const
{
    const MediaObject* object = objectAt(index.row());
    if (object == nullptr)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return object->name;
    if (role == Qt::DecorationRole) {
        // The row was already checked by objectAt() above, and pixmaps_ has the same size as
        // objects_.
        const QPixmap& pixmap = pixmaps_[std::size_t(index.row())];
        return pixmap.isNull() ? blankTile_ : pixmap;
    }
    return {};
}
