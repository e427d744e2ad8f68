// Launch arguments, version numbers and the settings the main window looks after at each launch.
#include "app/AppVersion.h"
#include "app/LaunchArguments.h"
#include "app/LaunchDefaults.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchArguments, FlagsCountOnlyAsWholeArguments)
{
    struct Case {
        QStringList arguments;
        bool pluginMode;
        bool photoshop;
        QStringList files;
    };
    const Case cases[] = {
        {{"quorvel"}, false, false, {}},
        {{"quorvel", "-TLPluginMode"}, true, false, {}},
        {{"quorvel", "-TLPluginMode", "-TLPhotoshopPluginOwner", "/tmp/a.tif"},
         true,
         true,
         {"/tmp/a.tif"}},
        {{"quorvel", "-TLPhotoshopPluginOwner"}, false, true, {}},
        // Near misses are neither flags nor files.
        {{"quorvel", "-TLPluginModeX", "--TLPluginMode", "-tlpluginmode"}, false, false, {}},
        // The program's own name is never a flag or a file.
        {{"-TLPluginMode"}, false, false, {}},
        {{"quorvel", "photo.jpg", "--screenshot", "shot.png", "b.png"},
         false,
         false,
         {"photo.jpg", "b.png"}},
    };
    for (const Case& c : cases) {
        const LaunchArguments parsed = LaunchArguments::parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(parsed.pluginMode, c.pluginMode);
        EXPECT_EQ(parsed.photoshopPluginOwner, c.photoshop);
        EXPECT_EQ(parsed.files, c.files);
    }
    EXPECT_EQ(LaunchArguments::parse({"quorvel", "--screenshot", "shot.png"}).screenshotPath,
              "shot.png");
}

TEST(AppVersion, ComparesPartsAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1},  // a float comparison calls this older
        {"1.1", "1.10", -1}, // ... and these two the same
        {"2.0", "2", 0},      {"2.0.1", "2.0", 1},    {"1.0", "1.0.0", 0},
        {"10.0", "9.9.9", 1}, {"1.2.3", "1.2.4", -1}, {"1.5", "", 1}, // nothing stored yet
        {"3b", "3", 0}, // a part counts by its leading digits
        {"", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppVersion::compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(AppVersion::compare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    // Versions kept by older releases as floats read back in their short form.
    EXPECT_EQ(AppVersion::fromStoredValue(QVariant(1.2)), "1.2");
    EXPECT_EQ(AppVersion::fromStoredValue(QVariant("1.10")), "1.10");
    EXPECT_TRUE(AppVersion::fromStoredValue(QVariant()).isEmpty());
}

class LaunchDefaultsTest : public ::testing::Test {
protected:
    testsupport::ScratchDir scratch;
    UserDefaults defaults{QString::fromStdString(scratch.file("settings.conf").string())};
};

TEST_F(LaunchDefaultsTest, NewerVersionArmsTheReviewOncePerVersion)
{
    struct Step {
        const char* running;
        bool noted;
    };
    // First launch, same again, a newer one, an older one (a downgrade), the newer one again.
    const Step steps[] = {
        {"1.9", true}, {"1.9", false}, {"1.10", true}, {"1.2", false}, {"1.10", false}};
    for (const Step& step : steps) {
        defaults.setBool(LaunchDefaults::kNeverShowReviewKey, true);
        EXPECT_EQ(LaunchDefaults::noteLaunchedVersion(defaults, step.running), step.noted)
            << step.running;
        EXPECT_EQ(defaults.boolValue(LaunchDefaults::kNeverShowReviewKey), !step.noted)
            << step.running;
    }
    EXPECT_EQ(defaults.string(LaunchDefaults::kLastVersionKey), "1.10");
    EXPECT_FALSE(LaunchDefaults::noteLaunchedVersion(defaults, ""));
}

TEST_F(LaunchDefaultsTest, OldFloatValueIsComparedAsAVersion)
{
    defaults.setDouble(LaunchDefaults::kLastVersionKey, 2.0);
    EXPECT_FALSE(LaunchDefaults::noteLaunchedVersion(defaults, "2.0.0"));
    EXPECT_TRUE(LaunchDefaults::noteLaunchedVersion(defaults, "2.0.1"));
}

TEST_F(LaunchDefaultsTest, FirstLaunchStoresTheBackgroundAndLaterLaunchesKeepIt)
{
    LaunchDefaults::ensureBackground(defaults);
    EXPECT_EQ(defaults.integer(LaunchDefaults::kBackgroundKey),
              LaunchDefaults::kDefaultBackgroundIndex);
    defaults.setInteger(LaunchDefaults::kBackgroundKey, 0);
    LaunchDefaults::ensureBackground(defaults);
    EXPECT_EQ(defaults.integer(LaunchDefaults::kBackgroundKey), 0);

    defaults.setInteger(LaunchDefaults::kCropProportionsKey, 3);
    LaunchDefaults::forgetCropProportion(defaults);
    EXPECT_FALSE(defaults.contains(LaunchDefaults::kCropProportionsKey));
}

} // namespace
