// Display copies for the before-and-after view.
#include "app/compare/CompareDisplayCopies.h"

#include "platform/foundation/Dispatch.h"

#include <QPointer>

#include <algorithm>

namespace {

// source scaled to fit inside box, keeping its proportions; at least one pixel a side.
QSize fittedInside(QSize source, QSize box)
{
    if (source.isEmpty() || box.isEmpty())
        return {};
    return source.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

QSize CompareDisplayCopies::shownSize(QSize picture, QSize edited, QSize box)
{
    return fittedInside(fittedInside(picture, edited.isEmpty() ? picture : edited), box);
}

QImage CompareDisplayCopies::displayCopy(const Picture& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // Scaled at the picture's own depth, then brought to 8 bits: only the small copy is converted.
    return picture.toQImage()
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CompareDisplayCopies::request(const Picture& before, const Picture& after, QSize box,
                                   const QObject* owner, Delivery deliver)
{
    const QSize afterSize = fittedInside(after.size(), box);
    const QSize beforeSize = shownSize(before.size(), after.size(), box);
    const QImage cached = cachedCopy(before, beforeSize);
    QPointer<const QObject> guard(owner);
    Dispatch::global().async([this, guard, before, after, afterSize, beforeSize, cached,
                              deliver = std::move(deliver)] {
        const QImage beforeCopy = cached.isNull() ? displayCopy(before, beforeSize) : cached;
        const QImage afterCopy = displayCopy(after, afterSize);
        Dispatch::main().async([this, guard, before, beforeSize, beforeCopy, afterCopy, deliver] {
            if (!guard)
                return;
            keep(before, beforeSize, beforeCopy);
            deliver(beforeCopy, afterCopy);
        });
    });
}

QImage CompareDisplayCopies::cachedCopy(const Picture& picture, QSize size) const
{
    const auto found = std::find_if(cache_.begin(), cache_.end(), [&](const Cached& entry) {
        return entry.picture == picture && entry.size == size;
    });
    return found == cache_.end() ? QImage() : found->copy;
}

void CompareDisplayCopies::keep(const Picture& picture, QSize size, const QImage& copy)
{
    if (copy.isNull() || !cachedCopy(picture, size).isNull())
        return;
    // The cache follows one photo: copies of another before picture are of no more use.
    std::erase_if(cache_, [&](const Cached& entry) { return !(entry.picture == picture); });
    if (cache_.size() >= kCacheLimit)
        cache_.erase(cache_.begin());
    cache_.push_back({picture, size, copy});
}
