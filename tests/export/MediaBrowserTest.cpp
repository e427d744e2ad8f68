// The media browser: EXIF previews found (and damaged ones refused) without decoding the photo,
// thumbnails upright for every orientation, the Pictures folder's pictures and folders, the parser
// questions, the thumbnail order with the rows on screen first, and the panel end to end.
#include "export/ExifThumbnail.h"
#include "export/MediaBrowserPanelController.h"
#include "export/MediaLibraryController.h"
#include "export/MediaObjectListModel.h"
#include "export/MediaThumbnailQueue.h"
#include "export/MediaThumbnails.h"
#include "export/PicturesFolderParser.h"
#include "support/ExifPhoto.h"
#include "support/TestData.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The shared limit, in milliseconds, for every qWaitFor below; background loading and thumbnail
// work must finish within 20 seconds.
constexpr int kDeadlineMs = 20000;

// A photo whose four quarters differ, so every turn and mirror shows.
QImage quarters(int width, int height)
{
    // Format_RGB32 keeps the four colours exact before saving, so any drift seen later comes only
    // from compression and scaling.
    QImage image(width, height, QImage::Format_RGB32);
    // Left half red above and blue below, right half green above and white below; for 640x400 the
    // red quarter is x < 320, y < 200. Since all four colours differ, each of the eight EXIF turns
    // and mirrors puts a different colour in at least one corner.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           x < width / 2
                               ? (y < height / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                               : (y < height / 2 ? qRgb(0, 255, 0) : qRgb(255, 255, 255)));
    return image;
}

// The colours at the four corners, inset a little from the edges.
std::array<QRgb, 4> corners(const QImage& image)
{
    // Using size minus one maps the fraction 1.0 onto the last pixel; for a 160-wide image w is
    // 159, and 0.9 lands on column 143.
    const int w = image.width() - 1;
    const int h = image.height() - 1;
    // Sampling at 10% and 90% keeps away from the edges and from the borders between quarters,
    // where JPEG and scaling blend colours.
    const auto at = [&](double x, double y) { return image.pixel(int(x * w), int(y * h)); };
    // The order is top-left, top-right, bottom-left, bottom-right, matching the index used in the
    // corner loop.
    return {at(0.1, 0.1), at(0.9, 0.1), at(0.1, 0.9), at(0.9, 0.9)};
}

// Each channel may differ by less than 40, which allows for JPEG compression and resampling while
// still telling the four quarter colours apart.
bool nearColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Turns the scratch directory's std::filesystem path for a file name into a QString usable with Qt
// file APIs.
QString pathIn(const testsupport::ScratchDir& dir, const QString& name)
{
    return QString::fromStdString(dir.file(name.toStdString()).string());
}

TEST(MediaThumbnails, EveryOrientationComesOutUprightFromThePreviewOrFromDecoding)
{
    testsupport::ScratchDir dir;
    const QImage stored = quarters(640, 400);
    // Every EXIF orientation value from 1 to 8 is written into the same stored image.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Kept to its aspect ratio, 320 gives a 320x200 preview, above the 160 asked for; 80 gives
        // 80x50, which forces thumbnailForFile to decode the full photo.
        for (const int previewSize : {320, 80}) { // large enough, and too small (decoded instead)
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << ", preview " << previewSize);
            const QString path =
                pathIn(dir, QString("o%1-%2.jpg").arg(orientation).arg(previewSize));
            ASSERT_TRUE(testsupport::writeExifPhoto(
                path, stored, orientation,
                stored.scaled(previewSize, previewSize, Qt::KeepAspectRatio)));
            // With autoTransform on, Qt applies the EXIF orientation itself, so its upright image
            // is the expected result and no rotation has to be worked out by hand.
            QImageReader reference(path);
            reference.setAutoTransform(true);
            const QImage upright = reference.read();
            const QImage thumbnail = MediaThumbnails::thumbnailForFile(path, 160);
            ASSERT_FALSE(thumbnail.isNull());
            // The thumbnail's longer side is exactly the requested 160, whichever path produced
            // it.
            EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 160);
            // Orientations 5 to 8 swap width and height, so landscape or portrait must match the
            // upright reference.
            EXPECT_EQ(thumbnail.width() > thumbnail.height(), upright.width() > upright.height());
            const auto expected = corners(upright);
            const auto seen = corners(thumbnail);
            for (int corner = 0; corner < 4; ++corner)
                EXPECT_TRUE(nearColour(seen[corner], expected[corner])) << "corner " << corner;
        }
    }
}

TEST(MediaThumbnails, ThePreviewIsTakenWhenLargeEnough)
{
    testsupport::ScratchDir dir;
    const QString path = pathIn(dir, "marked.jpg");
    // The preview is drawn in another colour than the photo, to tell which one was used.
    ASSERT_TRUE(testsupport::writeExifPhoto(path, quarters(800, 600), 1,
                                            QImage(200, 150, QImage::Format_RGB32)));
    // read gives the embedded preview's own orientation and its JPEG bytes, untouched by any
    // decoding of the main photo.
    const auto preview = ExifThumbnail::read(path);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->orientation, 1);
    EXPECT_EQ(QImage::fromData(preview->jpeg).size(), QSize(200, 150));
    // At 160 the 200x150 preview is large enough, so the top-left pixel must not be the photo's
    // red quarter.
    EXPECT_FALSE(
        nearColour(MediaThumbnails::thumbnailForFile(path, 160).pixel(5, 5), qRgb(255, 0, 0)))
        << "the preview, not the photo";
    // At 400 the 200x150 preview is too small, so the photo is decoded and its red top-left
    // quarter shows.
    EXPECT_TRUE(
        nearColour(MediaThumbnails::thumbnailForFile(path, 400).pixel(5, 5), qRgb(255, 0, 0)))
        << "the photo when the preview is too small";
}

TEST(ExifThumbnail, DamagedHeadersGiveNothing)
{
    testsupport::ScratchDir dir;
    const QString path = pathIn(dir, "photo.jpg");
    // Orientation 6 is written so the check below proves the tag is read from the header alone.
    ASSERT_TRUE(testsupport::writeExifPhoto(path, quarters(64, 48), 6, quarters(32, 24)));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Only the first kMaximumHeaderBytes bytes are passed to fromHeader, the same bounded header
    // that the damaged variants are cut from.
    const QByteArray good = file.read(ExifThumbnail::kMaximumHeaderBytes);
    ASSERT_TRUE(ExifThumbnail::fromHeader(good).has_value());
    EXPECT_EQ(ExifThumbnail::fromHeader(good)->orientation, 6);

    // Offset just past the "Exif\0\0" marker, where the TIFF header begins: two bytes of byte
    // order, then the magic number, then at tiff + 4 the four-byte offset of the first directory.
    const qsizetype tiff = good.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    // Overwrites bytes in a copy of the good header without changing its length, so each case
    // breaks exactly one field.
    const auto patched = [&](qsizetype at, QByteArray bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Dropping the first two bytes removes the JPEG start marker; 0x7fffffff as the first
    // directory offset points far beyond any header.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not a JPEG", good.mid(2)},
        {"cut inside the EXIF segment", good.left(tiff + 20)},
        {"cut before it", good.left(4)},
        {"unknown byte order", patched(tiff, "XX")},
        {"first directory far outside", patched(tiff + 4, QByteArray("\x7f\xff\xff\xff", 4))},
        {"nothing but noise", QByteArray(4096, '\xff')},
        {"empty", QByteArray()},
    };
    for (const auto& [name, header] : cases)
        EXPECT_FALSE(ExifThumbnail::fromHeader(header).has_value()) << name;
    // A file that does not exist gives no preview rather than an error.
    EXPECT_FALSE(ExifThumbnail::read(pathIn(dir, "missing.jpg")).has_value());
}

TEST(PicturesFolderParser, ListsPicturesByNameAndFoldersOfTheTree)
{
    testsupport::ScratchDir dir;
    const QString root = pathIn(dir, "Pictures");
    // Trips/2024 gives a two-level tree to check nesting; .cache is a hidden folder that must not
    // appear.
    QDir().mkpath(root + "/Trips/2024");
    QDir().mkpath(root + "/.cache");
    // The files are created empty, so the listing can depend only on names and extensions, never
    // on decoding content.
    for (const char* name :
         {"IMG_10.jpg", "IMG_2.JPG", "shot.png", "raw.NEF", "notes.txt", "logo.svg", ".hidden.jpg"})
        QFile(root + "/" + name).open(QIODevice::WriteOnly);

    const PicturesFolderParser parser(root);
    const MediaNode node = parser.rootNode();
    EXPECT_FALSE(node.missing);
    // Only Trips remains; .cache is excluded.
    ASSERT_EQ(node.subnodes.size(), 1u) << "hidden folders are left out";
    EXPECT_EQ(node.subnodes[0].name, "Trips");
    // The nested 2024 folder is a child of Trips, not of the root.
    ASSERT_EQ(node.subnodes[0].subnodes.size(), 1u);
    QStringList names;
    for (const MediaObject& object : parser.objectsInNode(node))
        names << object.name;
    // Numbers inside names compare by value, so IMG_2 comes before IMG_10; upper-case extensions
    // are accepted, while .txt, .svg and the hidden file are left out.
    EXPECT_EQ(names, QStringList({"IMG_2.JPG", "IMG_10.jpg", "raw.NEF", "shot.png"}));
    EXPECT_EQ(parser.objectsInNode(node).front().locationUrl(),
              QUrl::fromLocalFile(root + "/IMG_2.JPG"));

    // A root that does not exist still gives a node, marked missing.
    EXPECT_TRUE(PicturesFolderParser(pathIn(dir, "nowhere")).rootNode().missing);
}

TEST(MediaObject, LocationsBecomeUrls)
{
    // A plain path string becomes a file URL, a QUrl is kept as is, and an empty, null or non-text
    // location gives an empty result.
    EXPECT_EQ((MediaObject{"a", QString("/p/a.jpg")}).locationUrl(),
              QUrl::fromLocalFile("/p/a.jpg"));
    EXPECT_EQ((MediaObject{"b", QUrl("file:///p/b.jpg")}).locationUrl(), QUrl("file:///p/b.jpg"));
    EXPECT_TRUE((MediaObject{"c", QVariant()}).locationUrl().isEmpty());
    EXPECT_TRUE((MediaObject{"d", QString()}).locationUrl().isEmpty());
    EXPECT_TRUE((MediaObject{"e", 42}).path().isEmpty());
}

// Answers the parser questions from a table and records double clicks.
struct Questions : MediaLibraryControllerDelegate {
    // Names for which the delegate answers no before the parser is loaded.
    QStringList refusedBeforeLoading;
    // Names for which the delegate rejects the parser once it has loaded.
    QStringList droppedAfterLoading;
    // Every name the controller asked about before loading, in order, so the test can count the
    // questions.
    QStringList asked;
    std::vector<MediaObject> doubleClicked;
    bool parserControllerShouldLoadParser(MediaLibraryController*, const QString& name,
                                          const QString&) override
    {
        asked << name;
        // False means the controller must not load this parser.
        return !refusedBeforeLoading.contains(name);
    }
    bool parserControllerDidLoadParser(MediaLibraryController*, const MediaParser& parser,
                                       const QString&) override
    {
        // False after loading means the controller discards the parser it just built.
        return !droppedAfterLoading.contains(parser.name());
    }
    bool libraryControllerDidDoubleClickSelectedObjects(MediaLibraryController*,
                                                        const std::vector<MediaObject>& objects,
                                                        const MediaNode&) override
    {
        // Keeps the objects so the panel test can check which picture a double click handed over.
        doubleClicked = objects;
        return true;
    }
};

// The factory builds a new parser list on each call, holding one PicturesFolderParser for root;
// root is captured by value so the factory outlives the caller's string.
MediaLibraryController::ParserFactory picturesIn(const QString& root)
{
    return [root] {
        std::vector<std::unique_ptr<MediaParser>> parsers;
        parsers.push_back(std::make_unique<PicturesFolderParser>(root));
        return parsers;
    };
}

TEST(MediaLibraryController, TheDelegateDecidesWhichParsersAreUsed)
{
    testsupport::ScratchDir dir;
    struct Case {
        const char* name;
        QStringList refused;
        QStringList dropped;
        size_t roots;
    };
    // One root node when the parser survives both questions, none when refused before or dropped
    // after loading; refusing a name that is not loaded changes nothing.
    const Case cases[] = {
        {"all allowed", {}, {}, 1},
        {"refused before loading", {PicturesFolderParser::kName}, {}, 0},
        {"dropped after loading", {}, {PicturesFolderParser::kName}, 0},
        {"another parser refused", {"SomeOtherParser"}, {}, 1},
    };
    for (const Case& c : cases) {
        // A fresh controller and delegate for each case, so no loaded parser carries over.
        MediaLibraryController library(MediaLibraryController::kMediaTypeImage,
                                       picturesIn(QString::fromStdString(dir.path().string())));
        Questions questions;
        questions.refusedBeforeLoading = c.refused;
        questions.droppedAfterLoading = c.dropped;
        library.setDelegate(&questions);
        library.reload();
        // Reloading runs in the background, so the check waits for loading to finish before
        // counting roots.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !library.isLoading(); }, kDeadlineMs)) << c.name;
        EXPECT_EQ(library.rootNodes().size(), c.roots) << c.name;
        // The before-loading question is asked exactly once per reload, with the parser's name,
        // even in the cases where it is later dropped.
        EXPECT_EQ(questions.asked, QStringList{PicturesFolderParser::kName}) << c.name;
    }
}

TEST(MediaThumbnailQueue, RowsOnScreenAreMadeFirst)
{
    testsupport::ScratchDir dir;
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << pathIn(dir, QString("p%1.png").arg(i));
        // Five small 40x30 PNGs give the queue quick, equal work, so the order depends only on the
        // priorities.
        quarters(40, 30).save(paths.back());
    }
    // The first argument is borne out below as the thumbnail's longest side: 40x30 comes out 32
    // wide.
    MediaThumbnailQueue queue(32, 1);
    std::vector<int> order;
    QObject::connect(&queue, &MediaThumbnailQueue::thumbnailReady,
                     [&](int row) { order.push_back(row); });
    queue.setPaths(paths); // row 0 starts at once
    // Row 0 is already being made, so it finishes first; after it come 4 and then 3, in the order
    // given, and only then the untouched rows 1 and 2.
    queue.prioritize({4, 3});
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.pendingCount() == 0; }, kDeadlineMs));
    EXPECT_EQ(order, std::vector<int>({0, 4, 3, 1, 2}));
    // 40x30 scaled to fit 32 gives 32x24.
    EXPECT_EQ(queue.thumbnail(4).width(), 32);

    // A new list drops the old one's rows, even those being made.
    queue.setPaths({paths[0]});
    // Replacing the list twice drops row 0 of the first list; only the two rows of the last list
    // remain.
    queue.setPaths({paths[1], paths[2]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.pendingCount() == 0; }, kDeadlineMs));
    EXPECT_TRUE(queue.isDone(0) && queue.isDone(1));
    // The last list has two rows, so there is no row 2 to be done.
    EXPECT_FALSE(queue.isDone(2));
}

TEST(MediaBrowserPanel, ShowsTheFolderAndHandsADoubleClickToTheDelegate)
{
    testsupport::ScratchDir dir;
    const QString root = pathIn(dir, "Pictures");
    QDir().mkpath(root + "/Holidays");
    // Three pictures and one subfolder; the pictures are listed by name, so row 1 is b.jpg.
    for (const char* name : {"a.jpg", "b.jpg", "c.png"})
        quarters(300, 200).save(root + "/" + name);

    MediaLibraryController library(MediaLibraryController::kMediaTypeImage, picturesIn(root));
    Questions questions;
    library.setDelegate(&questions);
    MediaBrowserPanelController panel(library);
    panel.showWindow();
    EXPECT_TRUE(panel.isWindowVisible());
    MediaObjectListModel* model = panel.objectModel();
    // Waits until the folder has been listed and every thumbnail made, since both happen in the
    // background.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model->rowCount() == 3 && model->thumbnails().pendingCount() == 0; },
        kDeadlineMs));
    // The top tree item is named after the root folder, with the subfolder as its child.
    EXPECT_EQ(panel.nodeTree()->topLevelItem(0)->text(0), "Pictures");
    EXPECT_EQ(panel.nodeTree()->topLevelItem(0)->child(0)->text(0), "Holidays");
    EXPECT_FALSE(model->thumbnails().thumbnail(2).isNull());
    // isVisibleTo checks against the panel's window, so the answer does not depend on the window
    // being on screen.
    EXPECT_FALSE(panel.missingFolderLabel()->isVisibleTo(panel.window()));

    // Row 1 is b.jpg; the delegate receives exactly one object for it, located by file URL.
    EXPECT_TRUE(panel.doubleClickRow(1));
    ASSERT_EQ(questions.doubleClicked.size(), 1u);
    EXPECT_EQ(questions.doubleClicked.front().locationUrl(), QUrl::fromLocalFile(root + "/b.jpg"));
    panel.hideWindow();
    EXPECT_FALSE(panel.isWindowVisible());

    // Choosing the subfolder shows its (no) pictures.
    panel.selectNode(0, MediaNode{"Holidays", root + "/Holidays", false, {}});
    // The Holidays folder holds no pictures, so once the selection is loaded the model must become
    // empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 0; }, kDeadlineMs));
}

TEST(MediaBrowserPanel, AMissingPicturesFolderIsNamed)
{
    testsupport::ScratchDir dir;
    const QString root = pathIn(dir, "Pictures");
    // The Pictures folder is never created here, so the parser reports its root as missing.
    MediaLibraryController library(MediaLibraryController::kMediaTypeImage, picturesIn(root));
    MediaBrowserPanelController panel(library);
    // The window is asked for but never shown; isVisibleTo below still reports whether the label
    // would be shown in it.
    panel.window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library.isLoading(); }, kDeadlineMs));
    EXPECT_TRUE(panel.missingFolderLabel()->isVisibleTo(panel.window()));
    // The label names the missing path so the user can see which folder is expected.
    EXPECT_TRUE(panel.missingFolderLabel()->text().contains(root));
    // A missing root adds no node to the tree.
    EXPECT_EQ(panel.nodeTree()->topLevelItemCount(), 0);
}

} // namespace
