// Photo files for the opening tests (see the header).
#include "PhotoFiles.h"

#include "platform/image/ImageDestination.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace photofiles {

Picture redOverBlue(int width, int height, int depth)
{
    // Depth 16 gives a 16-bit-per-channel format. Any other depth gives 8 bits.
    QImage image(width, height, depth == 16 ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    image.fill(Qt::blue);
    // Rows below height / 2 are red. A height of 20 gives red rows 0 to 9 and blue rows 10 to 19.
    // With an odd height, blue gets the extra row.
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, Qt::red);
    }
    return Picture::fromQImage(image, depth);
}

QString write(const QString& path, const QString& type, const Picture& picture,
              const QVariantMap& properties)
{
    ImageDestination destination(path, type);
    destination.addImage(picture, properties);
    // A failed write is reported with the destination's error text. The path is still answered.
    EXPECT_TRUE(destination.finalize()) << destination.errorString().toStdString();
    return path;
}

QString truncatedJpeg(const QString& path, const Picture& picture)
{
    write(path, QStringLiteral("public.jpeg"), picture);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // Keeps the first half of the bytes. A JPEG of 1000 bytes becomes 500.
    EXPECT_TRUE(file.resize(file.size() / 2));
    return path;
}

QString textFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list: bread, milk\n");
    return path;
}

namespace {

QColor colorAt(const Picture& picture, int x, int y)
{
    // Converts to depth 8 first, so the thresholds below use the 0 to 255 scale for 16-bit
    // pictures too.
    return picture.convertedToDepth(8).toQImage().pixelColor(x, y);
}

} // namespace

bool isRedAt(const Picture& picture, int x, int y)
{
    const QColor color = colorAt(picture, x, y);
    // The thresholds allow for JPEG's lossy colours.
    return color.red() > 200 && color.blue() < 60;
}

bool isBlueAt(const Picture& picture, int x, int y)
{
    const QColor color = colorAt(picture, x, y);
    return color.blue() > 200 && color.red() < 60;
}

} // namespace photofiles
