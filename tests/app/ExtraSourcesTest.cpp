// Extra source photos of the erase in the main window: the palette's add button opens the open
// panel; what is chosen is read without touching the current photo, refused with an alert when
// its size differs, converted when its depth does, counted on the palette; a new photo starts
// without sources, sources a crop made stale never reach the engine, and a change of the list
// offers Erase again, whose next run gets every source and the kept marks.
#include "EraseWindowFixture.h"

#include "app/erasing/ImagesForErasing.h"
#include "kit/QKTextView.h"

using namespace erasewindow;

namespace {

class ExtraSources : public EraseWindowFixture {
protected:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 40;

    void openMarkedPhoto()
    {
        openPhoto(canvastest::gradientPicture(kWidth, kHeight));
        engine->answer = photofiles::redOverBlue(kWidth, kHeight);
        mark(QRect(10, 10, 12, 8));
    }
    // A source file of the given size and depth.
    QString sourceFile(const char* name, int width, int height, int depth = 8)
    {
        return photofiles::write(scratchFile(name),
                                 depth == 16 ? UniformType::tiff : UniformType::png,
                                 photofiles::redOverBlue(width, height, depth));
    }
    // The add button, the open panel, and the file chosen in it (none: the panel cancelled).
    void addThroughThePanel(const QString& path)
    {
        QTest::mouseClick(paletteButton("addImageButton"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return openPanel() != nullptr; }));
        if (path.isEmpty()) {
            openPanel()->reject();
        } else {
            openPanel()->selectFile(path);
            static_cast<QDialog*>(openPanel())->accept();
        }
        ASSERT_TRUE(waitFor([&] { return openPanel() == nullptr; }));
        // Read off the main thread, then back: the add button is enabled again at the end.
        ASSERT_TRUE(waitFor([&] { return paletteButton("addImageButton")->isEnabled(); }));
    }
    int sources() { return window().imagesForErasing().count(); }
    QString shownCount()
    {
        auto* count = palette().view()->findChild<QKTextView*>("imagesCountTextView");
        return count && count->isVisibleTo(palette().view()) ? count->string() : QString();
    }
};

TEST_F(ExtraSources, TheAddRoadKeepsOnlyWhatFitsThePhoto)
{
    struct Case {
        const char* name;
        QString file; // empty: the panel is cancelled
        int sources;
        bool alert;
    };
    const Case cases[] = {
        {"cancelled panel", QString(), 0, false},
        {"the photo's size", sourceFile("same.png", kWidth, kHeight), 1, false},
        {"another size", sourceFile("other.png", kWidth + 1, kHeight), 1, true},
        {"no photo at all", photofiles::textFile(scratchFile("notes.png")), 1, true},
        {"16 bits, converted", sourceFile("deep.tif", kWidth, kHeight, 16), 2, false},
    };
    openMarkedPhoto();
    const Picture photo = window().image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addThroughThePanel(c.file);
        EXPECT_EQ(sources(), c.sources);
        EXPECT_EQ(shownCount(), c.sources > 0 ? QString::number(c.sources) : QString());
        EXPECT_EQ(alert() != nullptr, c.alert);
        if (alert())
            dismissAlert();
        EXPECT_EQ(window().image(), photo) << "the current photo is untouched";
    }
    for (const Picture& source : window().imagesForErasing().pictures())
        EXPECT_EQ(source.bitsPerComponent(), 8);

    // The sources reach the engine after the photo, in the order they were added.
    erase();
    ASSERT_TRUE(eraseEnded());
    std::lock_guard lock(engine->mutex);
    ASSERT_EQ(engine->lastImages.size(), 3u);
    EXPECT_TRUE(engine->lastWasArray);
    EXPECT_TRUE(
        canvastest::sameBits(engine->lastImages[1], window().imagesForErasing().pictures()[0]));
}

TEST_F(ExtraSources, ARefusalSaysWhichSizesDiffer)
{
    openMarkedPhoto();
    addThroughThePanel(sourceFile("other.png", 90, 30));
    ASSERT_NE(alert(), nullptr);
    EXPECT_TRUE(alert()->text().contains("90 × 30")) << alert()->text().toStdString();
    EXPECT_TRUE(alert()->text().contains("60 × 40")) << alert()->text().toStdString();
    dismissAlert();
}

TEST_F(ExtraSources, ANewPhotoStartsWithoutSources)
{
    openMarkedPhoto();
    window().continueAddImageIntoErasingArray(photofiles::redOverBlue(kWidth, kHeight));
    ASSERT_EQ(sources(), 1);
    openFile(photofiles::write(scratchFile("next.png"), UniformType::png,
                               canvastest::gradientPicture(kWidth, kHeight)));
    EXPECT_EQ(sources(), 0);
    EXPECT_EQ(shownCount(), QString());
}

TEST_F(ExtraSources, SourcesACropMadeStaleNeverReachTheEngine)
{
    openMarkedPhoto();
    window().continueAddImageIntoErasingArray(photofiles::redOverBlue(kWidth, kHeight));
    ASSERT_EQ(shownCount(), "1");
    // A crop hands the smaller picture over from the crop view, as the crop command does.
    window().setTool(VanteloViewController::kNoTool);
    window()._setImage(canvastest::gradientPicture(40, 30), false);
    ASSERT_EQ(window().tool(), VanteloViewController::kPainterTool);
    mark(QRect(5, 5, 10, 10));

    erase();
    ASSERT_TRUE(eraseEnded());
    EXPECT_TRUE(alerts.isEmpty());
    ASSERT_EQ(engine->runs.load(), 1);
    EXPECT_EQ(engine->lastImages.size(), 1u);
    EXPECT_FALSE(engine->lastWasArray);
    EXPECT_EQ(sources(), 0);
    EXPECT_EQ(shownCount(), QString());
}

TEST_F(ExtraSources, ANewSourceOffersEraseAgainOnTheKeptMarks)
{
    openMarkedPhoto();
    const Picture photo = window().image();
    erase();
    ASSERT_TRUE(eraseEnded());
    ASSERT_TRUE(canvas()->eraseImagesDictionary().contains("dorvish1"));
    EXPECT_FALSE(paletteButton("eraseButton")->isEnabled()) << "a result shows";
    const Picture keptMask = canvas()->eraseImagesDictionary().value("mask");

    const Picture extra = photofiles::redOverBlue(kWidth, kHeight);
    log.entries.clear();
    window().continueAddImageIntoErasingArray(extra);
    EXPECT_EQ(log.entries, QStringList({"kUnselectMethodButtons"}));
    EXPECT_TRUE(paletteButton("eraseButton")->isEnabled());
    EXPECT_EQ(paletteButton("eraseButton")->state(), 0);
    EXPECT_FALSE(canvas()->eraseImagesDictionary().contains("dorvish1"));
    EXPECT_TRUE(canvas()->isMaskCleared()) << "the marks live on in the kept mask";

    // The same method and precision erase again, from the kept source and mask, with the source.
    engine->answer = canvastest::gradientPicture(kWidth, kHeight, 16).convertedToDepth(8);
    erase();
    ASSERT_TRUE(eraseEnded());
    EXPECT_EQ(engine->runs.load(), 2);
    std::lock_guard lock(engine->mutex);
    ASSERT_EQ(engine->lastImages.size(), 2u);
    EXPECT_TRUE(canvastest::sameBits(engine->lastImages[0], photo))
        << "the kept source, not the result";
    EXPECT_EQ(engine->lastImages[1], extra);
    EXPECT_EQ(engine->lastMask, keptMask);
    EXPECT_EQ(window().image(), engine->answer);
}

TEST(ImagesForErasingFit, ASourceFitsAPhotoOfItsSize)
{
    const Picture photo = canvastest::gradientPicture(8, 6);
    struct Case {
        const char* name;
        Picture source;
        ImagesForErasing::Fit fit;
        int adaptedDepth; // 0: refused
    };
    const Case cases[] = {
        {"same size and depth", canvastest::gradientPicture(8, 6), ImagesForErasing::Fit::Same, 8},
        {"16 bits", canvastest::gradientPicture(8, 6, 16), ImagesForErasing::Fit::OtherDepth, 8},
        {"float", canvastest::gradientPicture(8, 6, 32), ImagesForErasing::Fit::OtherDepth, 8},
        {"a column more", canvastest::gradientPicture(9, 6), ImagesForErasing::Fit::OtherSize, 0},
        {"turned a quarter", canvastest::gradientPicture(6, 8), ImagesForErasing::Fit::OtherSize,
         0},
        {"nothing", Picture(), ImagesForErasing::Fit::OtherSize, 0},
    };
    ImagesForErasing list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImagesForErasing::fitOf(c.source, photo), c.fit);
        const Picture adapted = ImagesForErasing::adaptedTo(c.source, photo);
        EXPECT_EQ(adapted.isNull() ? 0 : adapted.bitsPerComponent(), c.adaptedDepth);
        list.append(c.source);
    }
    EXPECT_TRUE(list.dropStale(photo));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.pictures()[0], cases[0].source);
    EXPECT_FALSE(list.dropStale(photo));
}

} // namespace
