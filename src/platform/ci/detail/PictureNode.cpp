// Reading picture rows into the working space; row y (y-up) is picture row height - 1 - y.
#include "platform/ci/detail/PictureNode.h"

#include "platform/ci/detail/PixelConversion.h"

namespace ci::detail {

PictureNode::PictureNode(Picture picture)
    : Node(Kind::Source, Rect(0, 0, picture.width(), picture.height()), {}),
      m_picture(std::move(picture))
{
}

void PictureNode::readRow(int x, int y, int count, float* out) const
{
    const int pictureRow = m_picture.height() - 1 - y;
    const std::size_t offset = std::size_t(x) * 4;
    switch (m_picture.bitsPerComponent()) {
    case 8:
        rowToWorking(m_picture.row<std::uint8_t>(pictureRow) + offset, count, out);
        return;
    case 16:
        rowToWorking(m_picture.row<std::uint16_t>(pictureRow) + offset, count, out);
        return;
    default:
        rowToWorking(m_picture.row<float>(pictureRow) + offset, count, out);
        return;
    }
}

} // namespace ci::detail
