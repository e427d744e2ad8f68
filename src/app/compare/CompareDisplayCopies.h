#pragma once
// The pictures of the before-and-after view as 8-bit display copies at the size they show,
// made on a worker thread. The before picture is always scaled from the photo as it was opened,
// never from an earlier copy, so comparing again after a crop shows the same pixels rather than a
// copy blurred once more; copies are kept per size, so reopening at the same size costs nothing.
#include "platform/image/Picture.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>
#include <vector>

class CompareDisplayCopies {
public:
    // The copies: before (shown at the after picture's proportions) and after.
    using Delivery = std::function<void(const QImage& before, const QImage& after)>;

    // The size the before picture shows at: fitted inside the edited picture's pixel size, then
    // both fitted inside box (device pixels). Empty for a null picture or box.
    static QSize shownSize(QSize picture, QSize edited, QSize box);
    // An 8-bit copy of picture at size (premultiplied ARGB); null for a null picture or size.
    static QImage displayCopy(const Picture& picture, QSize size);

    // Makes the copies of before and after for a view of box device pixels and hands them to
    // deliver on the main thread, unless owner is gone by then.
    void request(const Picture& before, const Picture& after, QSize box, const QObject* owner,
                 Delivery deliver);
    // How many before copies are kept.
    std::size_t cachedCount() const { return cache_.size(); }

private:
    struct Cached {
        Picture picture;
        QSize size;
        QImage copy;
    };
    static constexpr std::size_t kCacheLimit = 4;

    QImage cachedCopy(const Picture& picture, QSize size) const;
    void keep(const Picture& picture, QSize size, const QImage& copy);

    std::vector<Cached> cache_;
};
