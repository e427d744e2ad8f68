// Pasted and dropped data in the window with its real opening: which data the window takes, and
// what opens from it — a file list wins and only its first file opens, pictures keep their depth,
// a picture that cannot be decoded is reported, and plug-in mode takes nothing.
#include "OpenWindowFixture.h"

#include "platform/foundation/Localisation.h"
#include "platform/image/UniformType.h"

#include <QFile>
#include <QMimeData>

using namespace openwindow;

namespace {

// What reading the data leads to.
enum class Outcome {
    Nothing, // the photo stays
    Picture, // a photo without a file
    File,    // the file opens
    Alert,   // "cannot open" is shown
    NotRead, // taken, not read here (the file does not exist)
};

class PasteAndDrop : public OpenWindowFixture {
protected:
    // Writes a 30×20 red-over-blue picture at the given depth, then reads the file back. If the
    // file cannot be opened, it answers an empty byte array.
    QByteArray pictureBytes(const char* name, const QString& type, int depth)
    {
        QFile file(
            photofiles::write(scratchFile(name), type, photofiles::redOverBlue(30, 20, depth)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QUrl dataURL(const char* name) { return QUrl::fromLocalFile(dataFile(name)); }
};

TEST_F(PasteAndDrop, TheWindowTakesFilesFirstThenPictures)
{
    const QByteArray tiff8 = pictureBytes("8.tif", UniformType::tiff, 8);
    const QByteArray tiff16 = pictureBytes("16.tif", UniformType::tiff, 16);
    const QByteArray png = pictureBytes("p.png", UniformType::png, 8);
    // depth and file have defaults, so cases that need neither can leave them out.
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        bool readable;
        Outcome outcome;
        // Only Picture cases check it, against the picture's bits per component.
        int depth = 0;  // of a picture
        QUrl file = {}; // that opens
    };
    const Case cases[] = {
        {"TIFF at 8 bits", [&](QMimeData& d) { d.setData("image/tiff", tiff8); }, true,
         Outcome::Picture, 8},
        {"TIFF at 16 bits", [&](QMimeData& d) { d.setData("image/tiff", tiff16); }, true,
         Outcome::Picture, 16},
        {"PNG bytes", [&](QMimeData& d) { d.setData("image/png", png); }, true, Outcome::Picture,
         8},
        {"an image Qt holds",
         [](QMimeData& d) { d.setImageData(photofiles::redOverBlue(30, 20).toQImage()); }, true,
         Outcome::Picture, 8},
        {"a NEF named in capitals",
         [](QMimeData& d) { d.setUrls({QUrl::fromLocalFile("/photos/A.NEF")}); }, true,
         Outcome::NotRead},
        {"a Photoshop document",
         [](QMimeData& d) { d.setUrls({QUrl::fromLocalFile("/photos/a.psd")}); }, false,
         Outcome::Nothing},
        {"a web link only", [](QMimeData& d) { d.setUrls({QUrl("https://example.org/a.jpg")}); },
         false, Outcome::Nothing},
        {"text only", [](QMimeData& d) { d.setText("/photos/a.jpg"); }, false, Outcome::Nothing},
        {"three files: the first",
         [](QMimeData& d) {
             // Only chelsea.png may open. Opening the others would change the current URL.
             d.setUrls({dataURL("chelsea.png"), dataURL("rocket.jpg"), dataURL("coffee.png")});
         },
         true, Outcome::File, 0, dataURL("chelsea.png")},
        {"a web link, then a file",
         [](QMimeData& d) {
             // The web link is passed over and the file after it opens, so the list counts as
             // readable.
             d.setUrls({QUrl("https://example.org/a.jpg"), dataURL("rocket.jpg")});
         },
         true, Outcome::File, 0, dataURL("rocket.jpg")},
        {"a file and a picture: the file",
         [&](QMimeData& d) {
             // The URL list wins over the TIFF data set on the same object.
             d.setUrls({dataURL("rocket.jpg")});
             d.setData("image/tiff", tiff16);
         },
         true, Outcome::File, 0, dataURL("rocket.jpg")},
        {"an empty image", [](QMimeData& d) { d.setImageData(QImage()); }, true, Outcome::Nothing},
        {"PNG bytes that are no PNG",
         [](QMimeData& d) { d.setData("image/png", "\x89PNG\r\n garbage"); }, true, Outcome::Alert},
        {"TIFF bytes cut short", [&](QMimeData& d) { d.setData("image/tiff", tiff8.left(64)); },
         true, Outcome::Alert},
    };
    // The window is launched once. Each case then reopens coffee.png, so before and the URL always
    // refer to the same known photo.
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAndWait(dataFile("coffee.png"));
        const Picture before = window().image();
        QMimeData data;
        c.fill(data);
        // Whether the data is readable is checked before it is read, for every case, including the
        // NotRead ones.
        EXPECT_EQ(window().canReadDataFromPasteboard(data), c.readable);
        // The NEF path does not exist, so only its readability is tested.
        if (c.outcome == Outcome::NotRead)
            continue;
        window().readDataFromPasteboard(data);
        // Waits until opening has finished and no sheet is up. If that never happens, the test
        // stops rather than checking a half-open state.
        ASSERT_TRUE(waitFor([&] { return !opening().isOpening() && !isSheetUp(); }));
        switch (c.outcome) {
        case Outcome::Nothing:
            EXPECT_EQ(window().image(), before);
            EXPECT_EQ(window().currentImageURL(), dataURL("coffee.png"));
            EXPECT_EQ(alert(), nullptr);
            break;
        case Outcome::Picture:
            // The picture is 30×20 with red rows 0 to 9, so (15, 2) must be red. A pasted picture
            // has no file URL.
            EXPECT_EQ(window().image().size(), QSize(30, 20));
            EXPECT_EQ(window().image().bitsPerComponent(), c.depth);
            EXPECT_TRUE(photofiles::isRedAt(window().image(), 15, 2));
            EXPECT_TRUE(window().currentImageURL().isEmpty());
            break;
        case Outcome::File:
            EXPECT_EQ(window().currentImageURL(), c.file);
            break;
        case Outcome::Alert:
            // The alert may show after opening ends, so the test waits for it to be visible.
            ASSERT_TRUE(waitFor([&] { return alert() && alert()->isVisible(); }));
            EXPECT_EQ(alert()->text(), tr_key("kStringCantOpenImageAlertText"));
            EXPECT_EQ(window().image(), before);
            // Dismissed so that the next case starts with no alert, which the Nothing cases check.
            dismissAlert();
            break;
        case Outcome::NotRead:
            break;
        }
    }
}

TEST_F(PasteAndDrop, PluginModeTakesNothing)
{
    // Launches with the plug-in mode argument. Both a file and a picture are offered, and neither
    // may be taken.
    launch({"quorvel", "-TLPluginMode"});
    openAndWait(dataFile("coffee.png"));
    QMimeData data;
    data.setUrls({dataURL("chelsea.png")});
    data.setData("image/tiff", pictureBytes("8.tif", UniformType::tiff, 8));
    EXPECT_FALSE(window().canReadDataFromPasteboard(data));
    window().readDataFromPasteboard(data);
    // One turn of the event loop gives any queued open a chance to start before the check that
    // nothing is opening.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opening().isOpening());
    EXPECT_EQ(window().currentImageURL(), dataURL("coffee.png"));
}

} // namespace
