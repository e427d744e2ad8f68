// The main window's frame kept in the settings.
#include "app/WindowFrameAutosave.h"

#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets a settings file inside its own scratch directory and the primary screen's
// available area, so frames can be placed where a screen really is.
class WindowFrameAutosaveTest : public ::testing::Test {
protected:
    const QString name = QStringLiteral("VanteloSavedFrame");
    testsupport::ScratchDir scratch;
    UserDefaults defaults{QString::fromStdString(scratch.file("settings.conf").string())};
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
};

TEST_F(WindowFrameAutosaveTest, FrameIsSavedAndRestoredInTheNextWindow)
{
    // The frame sits 40 by 30 inside the available area and is smaller than it, so it is expected
    // back exactly as set.
    const QRect frame(screen.x() + 40, screen.y() + 30, 700, 500);
    {
        // The first window and its autosave are destroyed at the closing brace, so the frame has
        // to be stored by then.
        QWidget window;
        WindowFrameAutosave autosave(window, defaults);
        autosave.setFrameAutosaveName(name);
        window.show();
        window.setGeometry(frame);
        // Lets the window's move and resize events be delivered before the window goes.
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(WindowFrameAutosave::savedFrame(defaults, name), frame);
    // The next window starts at another size; naming its autosave must apply the stored frame.
    QWidget next;
    next.resize(300, 200);
    WindowFrameAutosave autosave(next, defaults);
    autosave.setFrameAutosaveName(name);
    EXPECT_EQ(next.geometry(), frame);
}

TEST_F(WindowFrameAutosaveTest, WindowWithoutSavedFrameKeepsItsOwn)
{
    QWidget window;
    window.setGeometry(screen.x() + 10, screen.y() + 10, 320, 240);
    const QRect own = window.geometry();
    // A list whose first element is not a number, so no frame is read and the window's own
    // geometry stays.
    defaults.setObject(name, QVariantList{"a", 2, 3, 4});
    WindowFrameAutosave autosave(window, defaults);
    autosave.setFrameAutosaveName(name);
    EXPECT_EQ(window.geometry(), own);
}

TEST_F(WindowFrameAutosaveTest, UnusableSavedValuesAreIgnored)
{
    // No value, a string, too few numbers, a zero width, a negative width and a non-numeric x:
    // each must give no frame.
    const QVariant values[] = {QVariant(),
                               QVariant("garbage"),
                               QVariantList{1, 2, 3},
                               QVariantList{1, 2, 0, 40},
                               QVariantList{1, 2, -5, 40},
                               QVariantList{"x", 2, 30, 40}};
    for (const QVariant& value : values) {
        defaults.setObject(name, value);
        EXPECT_FALSE(WindowFrameAutosave::savedFrame(defaults, name).has_value())
            << value.toString().toStdString();
    }
}

TEST_F(WindowFrameAutosaveTest, FrameOffEveryScreenComesBackOntoOne)
{
    // Worked cases: a frame already inside stays; 5000,4000 is moved to 1600−800 = 800 and
    // 1000−600 = 400; −900,−50 is moved to 0,0; a frame larger than the area is cut to 1600 by
    // 1000 at the origin.
    const QRect available(0, 0, 1600, 1000);
    struct Case {
        QRect saved;
        QRect placed;
    };
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},
        {{5000, 4000, 800, 600}, {800, 400, 800, 600}},
        {{-900, -50, 800, 600}, {0, 0, 800, 600}},
        {{200, 300, 3000, 2000}, {0, 0, 1600, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFrameAutosave::constrainedToScreen(c.saved, available), c.placed);
}

} // namespace
