// One erase through the real engine front end, on a small photo.
#include "CanvasFakes.h"

#include "platform/foundation/UserDefaults.h"

#include <QImage>

using namespace canvastest;

class CanvasRealErase : public CanvasFixture {};

TEST_F(CanvasRealErase, MarkedSquareIsFilledFromTheRestOfThePhoto)
{
    // Keeps the one-time hint from showing.
    UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", true);
    // The sample photo is scaled to 150×100 without keeping its aspect and converted to RGBA8888,
    // so its pixels compare directly with the result.
    const QImage photo =
        QImage(QString::fromStdString(testsupport::dataFile("chelsea.png").string()))
            .scaled(150, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    makeCanvas(Picture::fromQImage(photo, 8));
    owner.palette.methodName = "velmar0";
    const QRect hole(60, 40, 12, 12);
    step([&] { canvas->applyMask(maskWithRect(150, 100, hole)); });
    canvas->applyEraseWithMethod(0, {});
    // The real engine gets up to 60 s.
    ASSERT_TRUE(waitUntil([&] { return owner.stopProgressCalls > 0; }, 60000));
    ASSERT_EQ(owner.setImages.size(), 1u);
    const QImage result = owner.setImages[0].toQImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(result.size(), photo.size());
    EXPECT_EQ(result.pixelColor(5, 5), photo.pixelColor(5, 5)); // outside the hole: kept
    int changed = 0;
    for (int y = hole.top(); y <= hole.bottom(); ++y)
        for (int x = hole.left(); x <= hole.right(); ++x)
            changed += result.pixelColor(x, y) != photo.pixelColor(x, y);
    // More than half of the hole's 144 pixels, that is more than 72, must change, while the pixel
    // at (5, 5) outside the hole must match the photo.
    EXPECT_GT(changed, hole.width() * hole.height() / 2);
    EXPECT_TRUE(canvas->isMaskCleared());
    EXPECT_TRUE(canvas->eraseImagesDictionary().contains("velmar0"));
}
