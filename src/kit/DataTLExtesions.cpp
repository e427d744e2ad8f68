// DataTLExtesions: the picture's pixels through Qt's JPEG writer at quality 100.
#include "kit/DataTLExtesions.h"

#include "platform/image/Picture.h"

#include <QBuffer>
#include <QImageWriter>

namespace DataTLExtesions {

QByteArray dataFromNSImage(const Picture& image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    // JPEG has no alpha and 8 bits per component.
    if (!writer.write(image.toQImage().convertToFormat(QImage::Format_RGB888)))
        return {};
    return data;
}

} // namespace DataTLExtesions
