// Source node over a Picture: rows are read from the picture (top row first) into the y-up
// working space, converted from the picture's depth on the fly.
#pragma once

#include "platform/ci/detail/Node.h"
#include "platform/image/Picture.h"

namespace ci::detail {

class PictureNode final : public Node {
public:
    explicit PictureNode(Picture picture);

    const Picture& picture() const { return picture_; }
    void readRow(int x, int y, int count, float* out) const override;

private:
    Picture picture_;
};

} // namespace ci::detail
