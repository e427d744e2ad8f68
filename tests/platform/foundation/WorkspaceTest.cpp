// Opening files in another application: desktop entries parsed by the Desktop Entry rules,
// the bundle-identifier map with the setting first, and the program started without a shell.
#include "platform/foundation/Workspace.h"
#include "platform/foundation/DesktopEntry.h"
#include "platform/foundation/UserDefaults.h"

#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs of spaces separate arguments; inside double quotes a backslash escapes a quote, dollar
// sign, backslash or backtick; "" gives an empty argument; an unterminated quote gives
// std::nullopt.
TEST(DesktopEntryTest, SplitsExecByItsQuotingRules)
{
    struct Case {
        QString exec;
        std::optional<QStringList> arguments;
    };
    const std::vector<Case> cases{
        {"gimp-2.10 %U", QStringList{"gimp-2.10", "%U"}},
        {"  a   b  ", QStringList{"a", "b"}},
        {R"("/opt/My App/run" --open "%f")", QStringList{"/opt/My App/run", "--open", "%f"}},
        {R"(prog "say \"hi\" \$HOME \\ \`x\`")", QStringList{"prog", R"(say "hi" $HOME \ `x`)"}},
        {R"(prog "")", QStringList{"prog", ""}},
        {R"(prog "unterminated)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntry::splitExec(c.exec), c.arguments) << c.exec.toStdString();
}

// Only the [Desktop Entry] group is read, so Exec=wrong is ignored; %i with no icon drops out, %%
// becomes a literal %f, and %f takes just the first file.
TEST(DesktopEntryTest, ExpandsFieldCodesForFiles)
{
    const auto entry =
        DesktopEntry::fromText("[Desktop Entry]\nName=Editor\n"
                               "Exec=editor --icon %i -x %%f %f\n[Other]\nExec=wrong\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name(), "Editor");
    const QStringList files{"/tmp/a b.jpg", "/tmp/c.jpg"};
    EXPECT_EQ(entry->commandFor(files),
              (QStringList{"editor", "--icon", "-x", "%f", "/tmp/a b.jpg"}));

    const auto many = DesktopEntry::fromText("[Desktop Entry]\nExec=viewer %F\n");
    // %F passes every file, while %u passes only the first, as a file URL with its space
    // percent-encoded.
    EXPECT_EQ(many->commandFor(files), (QStringList{"viewer", "/tmp/a b.jpg", "/tmp/c.jpg"}));
    const auto urls = DesktopEntry::fromText("[Desktop Entry]\nExec=viewer %u\n");
    EXPECT_EQ(urls->commandFor(files), (QStringList{"viewer", "file:///tmp/a%20b.jpg"}));
    EXPECT_FALSE(DesktopEntry::fromText("[Desktop Entry]\nName=No command\n").has_value());
}

// Installs a fake application whose program records its arguments, one per line.
class WorkspaceTest : public ::testing::Test {
protected:
    // Writes a shell script that prints each argument on its own line and a desktop entry in the
    // user's applications folder that runs it with %F.
    void SetUp() override
    {
        applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QDir().mkpath(applications);
        script = QString::fromStdString(scratch.file("record.sh").string());
        record = QString::fromStdString(scratch.file("args.txt").string());
        writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                              record + ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n");
        // Sets owner read, write and execute, so the entry's Exec can start the script directly.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(applications + "/quorvel-test-editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Test editor\nExec=\"" + script +
                      "\" %F\n");
    }
    // The standard defaults outlive each test, so the map setting must be removed here as well as
    // the desktop entry.
    void TearDown() override
    {
        QFile::remove(applications + "/quorvel-test-editor.desktop");
        UserDefaults::standard().removeObject(Workspace::kMapSettingKey);
    }
    // An ASSERT inside this void helper returns only from the helper; the calling test goes on.
    static void writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    testsupport::ScratchDir scratch;
    QString applications, script, record;
};

// Without the setting the identifier is unknown and openFiles fails; a setting value may be one
// desktop id or a list, and its ids come first even when not installed.
TEST_F(WorkspaceTest, SettingMapsAnIdentifierToAnInstalledEntry)
{
    EXPECT_TRUE(Workspace::applicationPathForBundleIdentifier("org.example.Editor").isEmpty());
    EXPECT_FALSE(Workspace::openFiles({"/tmp/x.jpg"}, "org.example.Editor"));

    UserDefaults::standard().setObject(
        Workspace::kMapSettingKey,
        QVariantMap{{"org.example.Editor", "quorvel-test-editor.desktop"},
                    {"com.adobe.Photoshop", QVariantList{"missing.desktop"}}});
    EXPECT_EQ(Workspace::applicationPathForBundleIdentifier("org.example.Editor"),
              applications + "/quorvel-test-editor.desktop");
    EXPECT_EQ(Workspace::desktopIdsForBundleIdentifier("com.adobe.Photoshop").first(),
              "missing.desktop")
        << "the setting comes before the built-in choices";
}

// The recorded arguments must match both names exactly, one per line, so $(), backticks, & and
// quotes reached the program unread by any shell.
TEST_F(WorkspaceTest, OpensFilesWithoutAShell)
{
    UserDefaults::standard().setObject(
        Workspace::kMapSettingKey,
        QVariantMap{{"org.example.Editor", "quorvel-test-editor.desktop"}});
    // A file name a shell would act on must arrive as it is.
    const QString tricky = "/tmp/photo $(touch pwned); `id` & 'q'.jpg";
    ASSERT_TRUE(Workspace::openFiles({tricky, "/tmp/second.jpg"}, "org.example.Editor"));
    // Waits up to 5000 ms, since the program starts asynchronously and openFiles returns before it
    // writes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), tricky + "\n/tmp/second.jpg\n");
}

// Both a relative URL and an empty QUrl are refused without being opened.
TEST(WorkspaceUrlTest, RefusesRelativeOrInvalidUrls)
{
    EXPECT_FALSE(Workspace::openURL(QUrl("relative/path")));
    EXPECT_FALSE(Workspace::openURL(QUrl()));
}

} // namespace
