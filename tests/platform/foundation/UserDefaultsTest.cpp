// Settings: registered defaults apart from stored values, absent is not zero, types survive a
// reload of the file, removal shows the default again.
#include "platform/foundation/UserDefaults.h"

#include "support/TestData.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test gets its own scratch directory, so the settings file starts absent.
class UserDefaultsTest : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    QString file() const { return QString::fromStdString(dir.file("settings.conf").string()); }
};

// A registered default answers reads and contains(), yet hasStoredValue() is false; removing the
// stored value lets the default show again, and a reload never sees it.
TEST_F(UserDefaultsTest, RegisteredDefaultsAreNotStored)
{
    UserDefaults defaults(file());
    defaults.registerDefaults({{"showWelcomeScreenOnStartup", true}});
    EXPECT_TRUE(defaults.boolValue("showWelcomeScreenOnStartup"));
    EXPECT_TRUE(defaults.contains("showWelcomeScreenOnStartup"));
    EXPECT_FALSE(defaults.hasStoredValue("showWelcomeScreenOnStartup"));

    defaults.setBool("showWelcomeScreenOnStartup", false);
    EXPECT_FALSE(defaults.boolValue("showWelcomeScreenOnStartup"));
    defaults.removeObject("showWelcomeScreenOnStartup");
    EXPECT_TRUE(defaults.boolValue("showWelcomeScreenOnStartup"))
        << "the default shows through again";

    defaults.synchronize();
    UserDefaults reloaded(file());
    EXPECT_FALSE(reloaded.contains("showWelcomeScreenOnStartup")) << "defaults live in memory only";
}

// Typed getters give 0, false and empty for an absent key, so only object().isValid() tells absent
// from a stored zero.
TEST_F(UserDefaultsTest, AbsentIsNotZero)
{
    UserDefaults defaults(file());
    defaults.setInteger("currentPageIndex", 0);
    EXPECT_TRUE(defaults.object("currentPageIndex").isValid());
    EXPECT_FALSE(defaults.object("LastCheckedVersion").isValid());
    EXPECT_EQ(defaults.integer("LastCheckedVersion"), 0);
    EXPECT_FALSE(defaults.boolValue("LastCheckedVersion"));
    EXPECT_TRUE(defaults.string("LastCheckedVersion").isEmpty());
}

// Values are written by one instance that is destroyed at the end of the inner scope, then read by
// a fresh one from the same file.
TEST_F(UserDefaultsTest, TypesSurviveAReload)
{
    const QVariantMap presets{{"1:1", QVariantList{1, 1}}, {"hidden", false}};
    const QVariantList links{"https://example.org/a", "https://example.org/b"};
    {
        UserDefaults defaults(file());
        defaults.setInteger("QuorvelCountOfSavingsIntegerValue", 12);
        defaults.setDouble("QuorvelLastVersionAppFloatValue", 1.5);
        defaults.setBool("QuorvelNeverShowReviewAppBoolValue", true);
        defaults.setString("name", "10");
        defaults.setObject("presets", presets);
        defaults.setObject("TLYouTubeVideoLoadedVideosLinks", links);
        defaults.setObject("bytes", QByteArray("\x00\x01", 2));
    }
    UserDefaults defaults(file());
    EXPECT_EQ(defaults.object("QuorvelCountOfSavingsIntegerValue").toLongLong(), 12);
    EXPECT_EQ(defaults.integer("QuorvelCountOfSavingsIntegerValue"), 12);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("QuorvelLastVersionAppFloatValue"), 1.5);
    EXPECT_EQ(defaults.object("QuorvelNeverShowReviewAppBoolValue").typeId(), QMetaType::Bool);
    EXPECT_EQ(defaults.object("name"), QVariant(QString("10")))
        << "a string of digits stays a string";
    EXPECT_EQ(defaults.dictionary("presets"), presets);
    EXPECT_EQ(defaults.array("TLYouTubeVideoLoadedVideosLinks"), links);
    EXPECT_EQ(defaults.object("bytes").toByteArray(), QByteArray("\x00\x01", 2));
    // dictionary() does not convert other types: a stored string reads back as an empty map.
    EXPECT_TRUE(defaults.dictionary("name").isEmpty()) << "a string is not a dictionary";
}

// A hand-written INI file whose [General] values are plain text; the typed getters convert them,
// so YES reads as true and "3" as 3.
TEST_F(UserDefaultsTest, HandEditedPlainValuesReadAsText)
{
    {
        QFile ini(file());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nflag=YES\ncount=3\nword=hello there\n");
    }
    UserDefaults defaults(file());
    EXPECT_TRUE(defaults.boolValue("flag"));
    EXPECT_EQ(defaults.integer("count"), 3);
    EXPECT_EQ(defaults.string("word"), "hello there");
}

// Setting an invalid QVariant removes the stored value rather than storing an empty one.
TEST_F(UserDefaultsTest, SettingAnInvalidValueRemovesTheKey)
{
    UserDefaults defaults(file());
    defaults.setInteger("x", 4);
    defaults.setObject("x", QVariant());
    EXPECT_FALSE(defaults.hasStoredValue("x"));
}

} // namespace
