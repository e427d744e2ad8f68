// Copy: the edited picture at full size and its own depth goes to the clipboard as TIFF, with
// image data Qt converts for other programs; plug-in mode copies nothing.
#include "OpenWindowFixture.h"

#include "app/pasteboard/PasteboardPicture.h"
#include "platform/image/UniformType.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace openwindow;

namespace {

class Copy : public OpenWindowFixture {
protected:
    static const QMimeData* clipboard() { return QGuiApplication::clipboard()->mimeData(); }
    static bool holdsPicture()
    {
        return clipboard() && clipboard()->hasFormat(PasteboardPicture::kTiffType);
    }
};

TEST_F(Copy, TheEditedPhotoGoesOutAtItsDepth)
{
    launch();
    QGuiApplication::clipboard()->setText("before");
    openAndWait(photofiles::write(scratchFile("opened.tif"), UniformType::tiff,
                                  photofiles::redOverBlue(30, 20, 16)));
    // The edit, as the canvas takes an erase's result: the picture turned upside down, so that
    // the opened one would show.
    QImage flipped = photofiles::redOverBlue(30, 20, 16).toQImage().mirrored(false, true);
    canvas()->applyNewImage(Picture::fromQImage(flipped, 16));
    document->updateChangeCount(MyDocument::ChangeType::Done);
    QCoreApplication::processEvents();

    window().copy();
    ASSERT_TRUE(waitFor([&] { return holdsPicture() && !isSheetUp(); }));
    QMimeData tiffOnly;
    tiffOnly.setData(PasteboardPicture::kTiffType, clipboard()->data(PasteboardPicture::kTiffType));
    const Picture pasted = PasteboardPicture::read(tiffOnly).picture;
    ASSERT_FALSE(pasted.isNull());
    EXPECT_EQ(pasted.size(), QSize(30, 20));
    EXPECT_EQ(pasted.bitsPerComponent(), 16);
    EXPECT_TRUE(photofiles::isBlueAt(pasted, 15, 2)) << "the edited picture, not the opened one";
    EXPECT_TRUE(photofiles::isRedAt(pasted, 15, 17));

    ASSERT_TRUE(clipboard()->hasImage());
    const QImage image = qvariant_cast<QImage>(clipboard()->imageData());
    EXPECT_EQ(image.size(), QSize(30, 20));
}

TEST_F(Copy, PluginModeAndNoPhotoCopyNothing)
{
    const QStringList launches[] = {{"quorvel", "-TLPluginMode"}, {"quorvel"}};
    for (const QStringList& arguments : launches) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        launch(arguments);
        if (arguments.size() > 1)
            openAndWait(dataFile("coffee.png"));
        QGuiApplication::clipboard()->setText("kept");
        window().copy();
        QCoreApplication::processEvents();
        EXPECT_FALSE(isSheetUp());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
        TearDown();
        document = nullptr;
    }
}

} // namespace
