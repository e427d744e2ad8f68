#pragma once
// The extra source photos an erase may borrow patches from, in the order they were added.
//
// The engine stacks the photo and its sources with the photo's geometry, so a source must have
// exactly the photo's pixel size and depth. A source of another size is refused when it is added
// (the user is told why); one of the right size but another depth is brought to the photo's
// depth; and sources that no longer fit the photo (a crop or a quarter turn changed it) are
// dropped before an erase, so that no mismatched picture ever reaches the engine.
//
// Reading a source is pure work on values (read, scaled down like a large photo, converted to
// the photo's depth): it runs on a worker thread; the list itself lives on the main thread.
#include "platform/image/Picture.h"

#include <QString>

#include <vector>

class ImagesForErasing {
public:
    // How a source fits a photo.
    enum class Fit {
        Same,       // usable as it is
        OtherDepth, // usable once converted to the photo's depth
        OtherSize,  // never usable with this photo
    };
    static Fit fitOf(const Picture& source, const Picture& photo);
    // The source at the photo's depth; null when its size differs from the photo's.
    static Picture adaptedTo(const Picture& source, const Picture& photo);
    // Reads a source file upright at its own depth, scaled down as an opened photo would be when
    // it has more than pixelLimit pixels, then brought to the photo's depth when its size fits.
    // Null when the file holds no readable picture.
    static Picture read(const QString& path, const Picture& photo, long long pixelLimit);

    const std::vector<Picture>& pictures() const { return pictures_; }
    int count() const { return int(pictures_.size()); }
    bool isEmpty() const { return pictures_.empty(); }
    void append(const Picture& source) { pictures_.push_back(source); }
    void clear() { pictures_.clear(); }
    // Drops the sources that do not fit the photo as they are; answers whether any went.
    bool dropStale(const Picture& photo);

private:
    std::vector<Picture> pictures_;
};
