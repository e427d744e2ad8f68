// Copy and Paste across programs on a real X server: the window copies an edited 16-bit photo,
// and a second program (xclip) lists the types on offer, takes the photo as PNG and as TIFF, then
// puts its PNG back on the clipboard, which the window's Paste opens.
//
// The test runs itself again on a virtual display of its own (xvfb-run), so that no other test's
// clipboard meets it. xclip runs while the event loop goes on: the window answers its requests.
#include "OpenWindowFixture.h"

#include "app/pasteboard/PasteboardPicture.h"
#include "platform/image/UniformType.h"
#include "support/PrivateDisplayRun.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>

using namespace openwindow;

namespace {

// Large enough that the TIFF goes out in several pieces, as a real photo's does.
const QSize kPhotoSize(600, 400);

class CopyToAnotherProgram : public OpenWindowFixture {
protected:
    // What `xclip -selection clipboard -t TYPE -o` prints, read while the window answers it;
    // empty when xclip failed.
    QByteArray clipboardAsOtherProgramSees(const QString& type)
    {
        QProcess xclip;
        xclip.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", type, "-o"});
        const bool finished = waitFor([&] { return xclip.state() == QProcess::NotRunning; });
        EXPECT_TRUE(finished) << "xclip asking for " << type.toStdString();
        EXPECT_EQ(xclip.exitCode(), 0) << "xclip asking for " << type.toStdString();
        return finished && xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
    }

    // The edited photo: the opened 16-bit one turned upside down, so that the opened one would
    // show.
    void openAndEditSixteenBitPhoto()
    {
        const Picture opened = photofiles::redOverBlue(kPhotoSize.width(), kPhotoSize.height(), 16);
        openAndWait(photofiles::write(scratchFile("opened.tif"), UniformType::tiff, opened));
        canvas()->applyNewImage(Picture::fromQImage(opened.toQImage().mirrored(false, true), 16));
        document->updateChangeCount(MyDocument::ChangeType::Done);
        QCoreApplication::processEvents();
    }

    static bool isEditedPhoto(const Picture& picture)
    {
        return picture.size() == kPhotoSize && photofiles::isBlueAt(picture, 300, 10) &&
               photofiles::isRedAt(picture, 300, 390);
    }
};

TEST_F(CopyToAnotherProgram, ItSeesTiffAndPngAndItsPngPastesBack)
{
    if (!testsupport::isPrivateDisplayRun()) {
        if (const QString tool = testsupport::missingProgram({"xvfb-run", "xclip"});
            !tool.isEmpty())
            GTEST_SKIP() << "needs " << tool.toStdString();
        testsupport::runOnPrivateDisplay();
        return;
    }

    launch();
    openAndEditSixteenBitPhoto();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window().window()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    window().copy();
    ASSERT_TRUE(waitFor([&] { return clipboard->ownsClipboard() && !isSheetUp(); }));

    const QList<QByteArray> targets = clipboardAsOtherProgramSees("TARGETS").split('\n');
    EXPECT_TRUE(targets.contains(PasteboardPicture::kTiffType.toUtf8()))
        << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains("image/png")) << targets.join(' ').toStdString();

    QMimeData tiffOnly;
    tiffOnly.setData(PasteboardPicture::kTiffType,
                     clipboardAsOtherProgramSees(PasteboardPicture::kTiffType));
    const Picture tiff = PasteboardPicture::read(tiffOnly).picture;
    EXPECT_TRUE(isEditedPhoto(tiff));
    EXPECT_EQ(tiff.bitsPerComponent(), 16);

    const QByteArray png = clipboardAsOtherProgramSees("image/png");
    const Picture fromPng = Picture::fromQImage(QImage::fromData(png, "PNG"));
    ASSERT_TRUE(isEditedPhoto(fromPng)) << "the PNG another program gets";

    // xclip offers the PNG for as long as it owns the clipboard (in the foreground with -quiet).
    const QString pngFile = scratchFile("from-another-program.png");
    QFile file(pngFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();
    QProcess offering;
    offering.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    offering.start(QStringLiteral("xclip"),
                   {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", pngFile});
    ASSERT_TRUE(waitFor(
        [&] { return !clipboard->ownsClipboard() || offering.state() == QProcess::NotRunning; }));
    ASSERT_EQ(offering.state(), QProcess::Running) << "xclip ended before offering the PNG";

    // Paste opens it as a photo without a file; another photo is opened first, so that only the
    // pasted one can pass.
    openAndWait(dataFile("coffee.png"));
    window().paste();
    EXPECT_TRUE(waitFor([&] {
        return window().currentImageURL().isEmpty() && !opening().isOpening() && !isSheetUp();
    }));
    EXPECT_TRUE(isEditedPhoto(window().image()))
        << window().image().size().width() << " x " << window().image().size().height();

    offering.terminate();
    EXPECT_TRUE(waitFor([&] { return offering.state() == QProcess::NotRunning; }));
}

} // namespace
