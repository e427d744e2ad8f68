// The extra source photos of an erase (see the header).
#include "app/erasing/ImagesForErasing.h"

#include "app/opening/LargePhotoLimit.h"
#include "app/opening/PhotoLoader.h"

#include <algorithm>

ImagesForErasing::Fit ImagesForErasing::fitOf(const Picture& source, const Picture& photo)
{
    // A null picture on either side counts as another size, so it is never Same and adaptedTo
    // turns it into a null picture.
    if (source.isNull() || photo.isNull() || source.size() != photo.size())
        return Fit::OtherSize;
    return source.bitsPerComponent() == photo.bitsPerComponent() ? Fit::Same : Fit::OtherDepth;
}

Picture ImagesForErasing::adaptedTo(const Picture& source, const Picture& photo)
{
    switch (fitOf(source, photo)) {
    case Fit::Same:
        return source;
    case Fit::OtherDepth:
        return source.convertedToDepth(photo.bitsPerComponent());
    case Fit::OtherSize:
        break;
    }
    return {};
}

Picture ImagesForErasing::read(const QString& path, const Picture& photo, long long pixelLimit)
{
    // Scaling comes before the fit test, so the size compared with the photo is the size after the
    // pixel limit.
    const Picture read =
        LargePhotoLimit::scaledToLimit(PhotoLoader::load(path).picture, pixelLimit);
    // A source of another size stays as it is, for the refusal to name its size.
    return fitOf(read, photo) == Fit::OtherDepth ? adaptedTo(read, photo) : read;
}

bool ImagesForErasing::dropStale(const Picture& photo)
{
    // remove_if keeps the remaining sources in their added order; a source of another depth is
    // dropped too, since only Same stays.
    const auto stale =
        std::remove_if(pictures_.begin(), pictures_.end(),
                       [&](const Picture& source) { return fitOf(source, photo) != Fit::Same; });
    // True when at least one source was removed.
    const bool dropped = stale != pictures_.end();
    pictures_.erase(stale, pictures_.end());
    return dropped;
}
