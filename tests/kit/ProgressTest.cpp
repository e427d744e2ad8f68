// Progress sheets, spinners, the twelve-spoke cell and the progress pane with its facts.
#include "KitTestSupport.h"

#include "kit/IndeterminateProgressControl.h"
#include "kit/KZIndeterminateProgressIndicatorCell.h"
#include "kit/KZProgressIndicatorTableColumnController.h"
#include "kit/MessagesDB.h"
#include "kit/ProgressViewController.h"
#include "kit/TLProgress.h"
#include "kit/TLSpinner.h"
#include "kit/TLWindow.h"
#include "kit/WindowSheet.h"

#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Builds bytes in the facts file format: the UTF-16 little-endian byte order mark, then the
// string's raw 16-bit code units, two bytes per character.
QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xff\xfe", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// Loads facts from the given text instead of the bundled data. A counting random source makes
// choices repeatable: the first draw yields 0, the next 1, and so on.
std::unique_ptr<MessagesDB> factsFrom(const QString& text)
{
    auto facts = std::make_unique<MessagesDB>(MessagesDB::Empty{});
    facts->loadData(utf16(text));
    // The counter is shared so that the copied lambda keeps it alive and advances it across calls.
    auto counter = std::make_shared<std::uint64_t>(0);
    facts->setRandomSource([counter] { return (*counter)++; });
    return facts;
}

// Records how often the pane reports that it finished, and whether the last report was a cancel.
class FinishRecorder : public ProgressViewControllerControllerDelegate {
public:
    int finished = 0;
    bool lastCancelled = false;
    void modalViewControllerDidFinish(ProgressViewController*, bool isCanceled) override
    {
        ++finished;
        lastCancelled = isCanceled;
    }
};

} // namespace

TEST(TLProgress, OneSheetPerWindowAndANewOneAfterTheEnd)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    EXPECT_FALSE(TLProgress::isProgressActive(&window));
    TLProgress::endProgressForWindow(&window); // nothing to end: nothing happens

    // A second begin for the same window adds no sheet, and windows() still lists the window once.
    TLProgress::beginProgressForWindow(&window, "Opening");
    TLProgress::beginProgressForWindow(&window, "Again");
    EXPECT_TRUE(TLProgress::isProgressActive(&window));
    EXPECT_EQ(TLProgress::windows().size(), 1);
    QWidget* sheet = TLProgress::sheetForWindow(&window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(WindowSheet::attachedSheet(&window), sheet);
    EXPECT_EQ(sheet->geometry().top(), 0); // a plain window: under its top edge
    EXPECT_EQ(sheet->geometry().center().x(), window.rect().center().x());

    TLProgress::endProgressForWindow(&window);
    EXPECT_FALSE(TLProgress::isProgressActive(&window));
    EXPECT_TRUE(TLProgress::windows().isEmpty());
    EXPECT_EQ(WindowSheet::attachedSheet(&window), nullptr);
    // Ending again after the sheet is gone must do nothing.
    TLProgress::endProgressForWindow(&window);

    // After an end, begin creates a new sheet, here with no title.
    TLProgress::beginProgressForWindow(&window);
    EXPECT_TRUE(TLProgress::isProgressActive(&window));
    TLProgress::endProgressForWindow(&window);
}

TEST(TLProgress, AWindowDestroyedWhileItsSheetRunsIsForgotten)
{
    auto window = std::make_unique<QWidget>();
    window->resize(300, 200);
    TLProgress::beginProgressForWindow(window.get());
    // Destroying the window while its sheet runs must drop it from the registry without any end
    // call.
    window.reset();
    EXPECT_TRUE(TLProgress::windows().isEmpty());
}

TEST(TLProgress, SheetsHangBelowTheCustomTitleBar)
{
    TLWindow window;
    window.resize(600, 400);
    TLProgress::beginProgressForWindow(&window, "Opening");
    EXPECT_EQ(TLProgress::sheetForWindow(&window)->geometry().top(), 69);
    TLProgress::endProgressForWindow(&window);
}

TEST(TLProgress, ATitleWithoutATranslationShowsTheKey)
{
    QWidget window;
    window.resize(400, 300);
    // A key with no translation is shown as given.
    TLProgress::beginProgressForWindow(&window, "kNoSuchTitleKey");
    auto* title = TLProgress::sheetForWindow(&window)->findChild<TLAttributedTextField*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->stringValue(), "kNoSuchTitleKey");
    TLProgress::endProgressForWindow(&window);
}

TEST(TLSpinner, PlaysElevenFramesASecondCentredAtTheLastFramesSize)
{
    TLSpinner spinner;
    spinner.resize(40, 40);
    ASSERT_EQ(spinner.frames().size(), 11u);
    for (const SkinImage& frame : spinner.frames())
        EXPECT_FALSE(frame.isNull());
    // Eleven frames a second is about 90.9 ms per frame, taken by truncation: 90 ms is still frame
    // 0, 91 ms is frame 1, and time wraps each second, so 1545 ms is read as 545 ms and gives
    // frame 5.
    const std::pair<int, int> timeToFrame[] = {{0, 0},    {90, 0},   {91, 1},  {500, 5},
                                               {999, 10}, {1000, 0}, {1545, 5}};
    for (const auto& [ms, frame] : timeToFrame)
        EXPECT_EQ(TLSpinner::frameAt(ms), frame) << ms;
    EXPECT_EQ(spinner.imageRect(), QRectF(4, 4, 32, 32));
}

TEST(KZIndeterminateProgressIndicatorCell, SpokeRadiiFollowTheCellSize)
{
    struct Case {
        double side;
        double inner;
        double outer;
        double lineWidth;
    };
    // The expected values are fractions of the side. For 16 and 31 the inner radius is 0.27 and
    // the outer 0.48 of it (16 → 4.32, 7.68). For 32 and 40 they are 0.23 and 0.38 (40 → 9.2,
    // 15.2). The line width is 0.08 of the side in every case.
    const Case cases[] = {{16, 4.32, 7.68, 1.28},
                          {40, 9.2, 15.2, 3.2},
                          {32, 7.36, 12.16, 2.56},
                          {31, 8.37, 14.88, 2.48}};
    KZIndeterminateProgressIndicatorCell cell;
    for (const Case& c : cases) {
        const auto geometry = cell.spokeGeometry(QRectF(0, 0, c.side, c.side));
        EXPECT_NEAR(geometry.innerRadius, c.inner, 1e-5) << c.side;
        EXPECT_NEAR(geometry.outerRadius, c.outer, 1e-5) << c.side;
        EXPECT_NEAR(geometry.lineWidth, c.lineWidth, 1e-5) << c.side;
    }
    // The smaller side of a wide frame decides.
    EXPECT_NEAR(cell.spokeGeometry(QRectF(0, 0, 40, 16)).outerRadius, 7.68, 1e-5);
}

TEST(KZIndeterminateProgressIndicatorCell, ValueIsClampedAndTurnsThePattern)
{
    KZIndeterminateProgressIndicatorCell cell;
    // Values outside 0 to 1 are clamped to the nearer end.
    cell.setDoubleValue(1.3);
    EXPECT_DOUBLE_EQ(cell.doubleValue(), 1.0);
    cell.setDoubleValue(-0.2);
    EXPECT_DOUBLE_EQ(cell.doubleValue(), 0.0);
    // At value 0, the pattern starts at 270 degrees.
    EXPECT_DOUBLE_EQ(cell.spokeGeometry(QRectF(0, 0, 16, 16)).startAngleDegrees, 270);
    cell.setSpinning(true);
    // While spinning, a value of 2/12 turns the pattern by two 30-degree spokes: 270 + 60 = 330.
    // Passing false as the second argument gives the negated angle.
    cell.setDoubleValue(2.0 / 12.0);
    EXPECT_DOUBLE_EQ(cell.spokeGeometry(QRectF(0, 0, 16, 16)).startAngleDegrees, 330);
    EXPECT_DOUBLE_EQ(cell.spokeGeometry(QRectF(0, 0, 16, 16), false).startAngleDegrees, -330);
    // Spoke 0 is fully opaque and the following spokes fade, spoke 11 down to about 0.171.
    EXPECT_DOUBLE_EQ(KZIndeterminateProgressIndicatorCell::spokeAlpha(0), 1.0);
    EXPECT_NEAR(KZIndeterminateProgressIndicatorCell::spokeAlpha(11), 0.171, 1e-3);
}

TEST(KZIndeterminateProgressIndicatorCell, ObjectValueColourAndStoppedDrawing)
{
    KZIndeterminateProgressIndicatorCell cell;
    cell.setObjectValue(true);
    EXPECT_TRUE(cell.isSpinning());
    // A QRect object value turns spinning off.
    cell.setObjectValue(QVariant::fromValue(QRect()));
    EXPECT_FALSE(cell.isSpinning());
    cell.setColor(Qt::red);
    EXPECT_EQ(cell.color(), QColor(Qt::red));
    EXPECT_FLOAT_EQ(cell.redComponent(), 1.0f);
    EXPECT_FLOAT_EQ(cell.greenComponent(), 1.0f);

    IndeterminateProgressControl control;
    control.resize(16, 16);
    // When stopped and not displayed while stopped, the control draws nothing, so every pixel
    // stays transparent.
    control.cell().setDisplayedWhenStopped(false);
    const QImage stopped = kittest::render(control);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(stopped.pixelColor(x, y).alpha(), 0);
    control.cell().setDisplayedWhenStopped(true);
    // The opaque spoke points up; the one opposite it is faint.
    const QImage drawn = kittest::render(control);
    // Pixel (8, 2) lies on the top spoke of the 16-point control, and (8, 13) on the bottom one.
    EXPECT_EQ(drawn.pixelColor(8, 2).red(), 255);
    EXPECT_GT(drawn.pixelColor(8, 2).alpha(), 2 * drawn.pixelColor(8, 13).alpha());
    // One advance steps the value by one spoke, 1/12.
    control.advance();
    EXPECT_NEAR(control.cell().doubleValue(), 1.0 / 12.0, 1e-12);
}

TEST(KZProgressIndicatorTableColumnController, AdvancesWhileTheWindowIsVisibleAndStopsOnClose)
{
    QTableView table;
    QStandardItemModel model(2, 2);
    table.setModel(&model);
    // The controller drives the indicator cell of column 1. animate() steps it only while the
    // table is visible.
    KZProgressIndicatorTableColumnController controller(&table, 1);
    ASSERT_NE(controller.dataCell(), nullptr);
    controller.animate();
    EXPECT_DOUBLE_EQ(controller.dataCell()->doubleValue(), 0.0); // hidden: no step
    table.show();
    controller.animate();
    EXPECT_NEAR(controller.dataCell()->doubleValue(), 1.0 / 12.0, 1e-12);
    controller.startAnimation();
    ASSERT_NE(controller.heartbeatTimer(), nullptr);
    EXPECT_EQ(controller.heartbeatTimer()->interval(), 83);
    // Closing the table stops the timer and clears the controller's table pointer, after which
    // animate() has nothing to step.
    table.close();
    EXPECT_EQ(controller.heartbeatTimer(), nullptr);
    EXPECT_EQ(controller.table(), nullptr);
    controller.animate(); // no column any more: nothing
}

TEST(MessagesDB, NeverChoosesTheLastLineNorSexFactsAndNeverLoops)
{
    struct Case {
        QString text;
        bool expectsFact;
    };
    // The last line is never chosen, so a lone line yields a fact only when a break follows it.
    // Facts containing "sex" in any case are also skipped.
    const Case cases[] = {
        {"", false},          {"Only line without break", false},
        {"One fact\n", true}, {"A sex fact\nAnother SEX fact\n", false},
        {"\n", true}, // an empty line is a fact like any other
    };
    for (const Case& c : cases) {
        auto facts = factsFrom(c.text);
        EXPECT_EQ(facts->get_random_message() != nullptr, c.expectsFact) << c.text.toStdString();
    }
    // Of four lines, only First and Third can be drawn. Twenty draws with the counting source
    // check that no draw loops or lands on an excluded line.
    auto facts = factsFrom("First\nA Sex fact\nThird\nLast");
    EXPECT_EQ(facts->get_num_messages(), 4u);
    for (int i = 0; i < 20; ++i) {
        const MyMessage* fact = facts->get_random_message();
        ASSERT_NE(fact, nullptr);
        EXPECT_NE(fact->m_msg(), "Last");
        EXPECT_FALSE(fact->m_msg().contains("sex", Qt::CaseInsensitive));
    }
}

TEST(MessagesDB, ReadsTheBundledUtf16FactsAndRejectsBrokenText)
{
    // Default construction loads the bundled facts, whose final entry is empty.
    MessagesDB bundled;
    EXPECT_GT(bundled.get_num_messages(), 20u);
    EXPECT_TRUE(bundled.message(bundled.get_num_messages() - 1).m_msg().isEmpty());
    EXPECT_NE(bundled.get_random_message(), nullptr);

    MessagesDB broken(MessagesDB::Empty{});
    // Three bytes leave half a code unit after the byte order mark, and the whole text is then
    // rejected.
    broken.loadData(QByteArray("\xff\xfe\x41", 3));
    EXPECT_EQ(broken.get_num_messages(), 0u);
}

TEST(ProgressViewController, PercentLabelTruncates)
{
    // The percentage is truncated, not rounded: 99.99 shows 99 %, and NaN shows 0 %.
    const std::pair<double, const char*> cases[] = {
        {42.9, "42 %"}, {99.99, "99 %"}, {0, "0 %"}, {100, "100 %"}};
    for (const auto& [percent, text] : cases)
        EXPECT_EQ(ProgressViewController::percentText(percent), text) << percent;
    EXPECT_EQ(ProgressViewController::percentText(std::nan("")), "0 %");
}

TEST(ProgressViewController, AFactShowsAtOnceAndChangesOnlyAfterTwelveSeconds)
{
    // true selects the facts layout. The clock is injected so that the twelve-second change can be
    // stepped by hand.
    ProgressViewController pane(true);
    ASSERT_EQ(pane.nibName(), "ProgressViewFacts");
    double now = 1000.0;
    pane.setClock([&now] { return now; });
    pane.setFactsDB(factsFrom("Fact one\nFact two\nFact three\n"));
    // Building the view shows the first fact from the counting source at once, with 0 %.
    pane.view();
    const QString first = pane.amazingFacts()->stringValue();
    EXPECT_EQ(first, "Fact one");
    EXPECT_EQ(pane.progressTextField()->stringValue(), "0 %");

    now += 5;
    pane.updateProgress(42.9);
    EXPECT_EQ(pane.amazingFacts()->stringValue(), first);
    EXPECT_EQ(pane.progressTextField()->stringValue(), "42 %");
    EXPECT_DOUBLE_EQ(pane.progressIndicator()->doubleValue(), 42.9);
    // Exactly twelve seconds after the first fact is not enough to change it. At 12.5 seconds the
    // next draw gives Fact two.
    now = 1012.0;
    pane.updateProgress(50);
    EXPECT_EQ(pane.amazingFacts()->stringValue(), first);
    now = 1012.5;
    pane.updateProgress(60);
    EXPECT_EQ(pane.amazingFacts()->stringValue(), "Fact two");
}

TEST(ProgressViewController, AShortFactIsCentredInItsSpaceAndATallOneStays)
{
    ProgressViewController pane(true);
    double now = 1000.0;
    pane.setClock([&now] { return now; });
    pane.setFactsDB(
        factsFrom("Short\n" + QString("A very long fact that wraps ").repeated(12) + "\n"));
    pane.view();
    const QRect laidOut(20, 148, 380, 56); // the layout's fact frame, in Qt terms
    const QRect shortFrame = pane.amazingFacts()->geometry();
    // The short fact is moved down inside the laid-out frame and keeps the frame's size.
    EXPECT_GT(shortFrame.top(), laidOut.top());
    EXPECT_EQ(shortFrame.size(), laidOut.size());
    // After 13 seconds the long fact is drawn in place of the short one.
    now += 13;
    pane.updateProgress(1);
    EXPECT_EQ(pane.amazingFacts()->geometry(),
              shortFrame); // taller than the field: left where it is
}

TEST(ProgressViewController, CancelAndFinishTellTheDelegateOnce)
{
    // false selects the plain layout, which has no facts field.
    ProgressViewController pane(false);
    EXPECT_EQ(pane.nibName(), "ProgressView");
    pane.setFactsDB(factsFrom(""));
    FinishRecorder recorder;
    pane.setDelegate(&recorder);
    pane.setTitle("Uploading");
    pane.view();
    EXPECT_EQ(pane.titleTextField()->stringValue(), "Uploading");
    EXPECT_EQ(pane.amazingFacts(), nullptr);
    // Cancel reports once with cancelled true and disables itself. processFinish then reports
    // again with cancelled false.
    QTest::mouseClick(pane.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.lastCancelled);
    EXPECT_FALSE(pane.cancelButton()->isEnabled());
    pane.processFinish();
    EXPECT_EQ(recorder.finished, 2);
    EXPECT_FALSE(recorder.lastCancelled);
}

TEST(ProgressViewController, PaneDeletedWithItsHostIsNotDeletedAgain)
{
    // The pane's view is given to a host that deletes it. Destroying the controller afterwards
    // must notice that the view is gone.
    auto controller = std::make_unique<ProgressViewController>(false);
    auto host = std::make_unique<QWidget>();
    controller->view()->setParent(host.get());
    host.reset();
    controller.reset(); // must not free the pane a second time
    SUCCEED();
}
