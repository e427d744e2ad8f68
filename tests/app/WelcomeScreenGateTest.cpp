// The welcome gate: the setting stored as on at the first launch, no window while it is off, and
// a window that ends (Continue or close) before the gate returns and runs the callback.
#include "app/WelcomeScreenGate.h"
#include "export/TLWelcomeScreenWindowController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ModalWindowLoop.h"
#include "support/TestData.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kShowKey = TLWelcomeScreenWindowController::kShowWelcomeScreenOnStartupKey;

// Closes the welcome window as soon as its modal loop runs; counts the windows seen.
struct WindowCloser {
    int windowsSeen = 0;
    void arm()
    {
        QTimer::singleShot(0, [this] {
            if (QWidget* window = ModalWindowLoop::modalWindow()) {
                ++windowsSeen;
                window->close();
            }
        });
    }
};

TEST(WelcomeScreenGate, ShowsTheWindowWhileTheSettingIsOn)
{
    struct Case {
        const char* name;
        QVariant stored;
        bool shown;
    };
    const Case cases[] = {
        {"first launch", QVariant(), true},
        {"on", true, true},
        {"off", false, false},
    };
    for (const Case& c : cases) {
        testsupport::ScratchDir dir;
        UserDefaults defaults(QString::fromStdString(dir.file("settings.ini").string()));
        if (c.stored.isValid())
            defaults.setObject(kShowKey, c.stored);
        WelcomeScreenGate gate(defaults);
        WindowCloser closer;
        closer.arm();
        int callbacks = 0;
        EXPECT_EQ(gate.showWelcomeScreenIfNeededWithCallback([&] { ++callbacks; }), c.shown)
            << c.name;
        EXPECT_EQ(callbacks, c.shown ? 1 : 0) << c.name;
        EXPECT_EQ(closer.windowsSeen, c.shown ? 1 : 0) << c.name;
        EXPECT_TRUE(defaults.hasStoredValue(kShowKey)) << c.name;
        EXPECT_EQ(defaults.boolValue(kShowKey), c.stored.isValid() ? c.stored.toBool() : true)
            << c.name;
        EXPECT_FALSE(gate.isShowing());
    }
}

TEST(WelcomeScreenGate, TheMenuCommandShowsTheWindowWhateverTheSetting)
{
    testsupport::ScratchDir dir;
    UserDefaults defaults(QString::fromStdString(dir.file("settings.ini").string()));
    defaults.setBool(kShowKey, false);
    WelcomeScreenGate gate(defaults);
    WindowCloser closer;
    closer.arm();
    gate.showWelcomeScreen();
    EXPECT_EQ(closer.windowsSeen, 1);
    EXPECT_FALSE(defaults.boolValue(kShowKey)) << "closing keeps the check box as it was";
}

} // namespace
