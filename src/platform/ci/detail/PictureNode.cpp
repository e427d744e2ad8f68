// Reading picture rows into the working space; row y (y-up) is picture row height - 1 - y.
#include "platform/ci/detail/PictureNode.h"

#include "platform/ci/detail/PixelConversion.h"
#include "platform/image/SampleDepth.h"

namespace ci::detail {

PictureNode::PictureNode(Picture picture)
    : Node(Kind::Source, Rect(0, 0, picture.width(), picture.height()), {}),
      picture_(std::move(picture))
{
}

void PictureNode::readRow(int x, int y, int count, float* out) const
{
    const int pictureRow = picture_.height() - 1 - y;
    const std::size_t offset = std::size_t(x) * 4;
    SampleDepth::visit(picture_.bitsPerComponent(), [&](auto sample) {
        using Sample = decltype(sample);
        rowToWorking(picture_.row<Sample>(pictureRow) + offset, count, out);
    });
}

} // namespace ci::detail
