// Registering the program for "quorvel:" addresses with the real xdg-mime and xdg-open, in a
// home of the test's own on a generic desktop (no desktop variables): the hidden entry is written
// and made the default only when nothing handles the scheme, and xdg-open then starts the program
// with the address.
#include "sharing/CallbackSchemeRegistration.h"

#include "platform/foundation/DesktopEntry.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fstream>

namespace {

using testsupport::ScratchDir;

// Reads the whole file as UTF-8. A missing or unreadable file gives an empty QString, so comparing
// against an absent file fails the expectation instead of throwing.
QString text(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the parent folders first, so fixtures can be written anywhere under the scratch home.
void write(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class CallbackSchemeRegistrationTest : public ::testing::Test {
protected:
    // The child environment holds only PATH and the XDG folders pointed into the scratch home.
    // xdg-mime and xdg-open therefore see no handlers of the user or the system, and no desktop
    // variables.
    CallbackSchemeRegistrationTest()
    {
        const auto path = [this](const char* name) {
            return QString::fromStdString(home.file(name).string());
        };
        // PATH is copied so the real xdg tools are found; the test at 202 overwrites it to hide
        // them.
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("HOME", path("home"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_DATA_DIRS", path("system-data"));
        environment.insert("XDG_CONFIG_DIRS", path("system-config"));
    }

    // Where the registration is expected to write its entry: applications/<desktopId> under
    // XDG_DATA_HOME.
    std::filesystem::path entryPath() const
    {
        return home.file("data") / "applications" /
               CallbackSchemeRegistration::desktopId.toStdString();
    }

    // A program that writes its first argument into a file beside it.
    QString recordingProgram(const std::string& folder) const
    {
        // The script is named quorvel. It records its first argument with printf '%s', so no
        // newline is added, into "opened" in its own folder; the file's text then equals the
        // address exactly.
        const std::filesystem::path program = home.file(folder) / "quorvel";
        write(program, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
        // owner_all sets read, write and execute for the owner only, which makes the script
        // runnable.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return QString::fromStdString(program.string());
    }

    ScratchDir home;
    QProcessEnvironment environment;
};

TEST_F(CallbackSchemeRegistrationTest,
       RegistersOnceWhenNothingHandlesTheSchemeAndXdgOpenThenStartsTheProgram)
{
    const CallbackSchemeRegistration registration(environment);
    // An empty QString, not nullopt: xdg-mime ran and named no handler. Compare 204, where nullopt
    // means the tool could not be run.
    ASSERT_EQ(registration.currentHandler(), QString()) << "xdg-mime runs and names nothing";
    // The program whose folder has a space is offered second and must be refused, so only
    // build/src/opened is checked at 181.
    const QString program = recordingProgram("build tree/src");
    const QString plainProgram = recordingProgram("build/src");

    EXPECT_EQ(registration.registerIfUnclaimed(plainProgram),
              CallbackSchemeRegistration::Outcome::Registered);
    EXPECT_EQ(registration.currentHandler(), CallbackSchemeRegistration::desktopId);
    const QString written = text(entryPath());
    EXPECT_EQ(written, CallbackSchemeRegistration::entryText(plainProgram));
    EXPECT_TRUE(written.contains("NoDisplay=true\n"));
    // The default is recorded in mimeapps.list under XDG_CONFIG_HOME, naming the desktop id for
    // x-scheme-handler/quorvel.
    EXPECT_TRUE(text(home.file("config") / "mimeapps.list")
                    .contains("x-scheme-handler/quorvel=" + CallbackSchemeRegistration::desktopId));

    // The scheme now has a handler (the program's own entry), so a second attempt with another
    // path is refused and the entry keeps the first path.
    EXPECT_EQ(registration.registerIfUnclaimed(program),
              CallbackSchemeRegistration::Outcome::AlreadyHandled);
    EXPECT_EQ(text(entryPath()), written) << "the registered entry stays";

    QProcessEnvironment opener = environment;
    // The generic opener looks up scheme handlers only when there is a display.
    opener.insert("DISPLAY", ":97");
    QProcess open;
    open.setProcessEnvironment(opener);
    const QString address = "quorvel://callback?state=00ff&oauth_token=t&oauth_verifier=v";
    open.start("xdg-open", {address});
    // xdg-open is given up to 30000 ms; its standard error is attached to a failing exit-code
    // check.
    ASSERT_TRUE(open.waitForFinished(30000));
    EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    // The address landed in build/src, proving the default entry starts the program registered
    // first.
    EXPECT_EQ(text(home.file("build/src/opened")), address);
}

TEST_F(CallbackSchemeRegistrationTest, AnExistingChoiceIsNeverReplaced)
{
    // A handler is chosen beforehand, with both its mimeapps.list line and a matching desktop
    // entry, so the registration must find the scheme claimed.
    const std::string choice = "[Default Applications]\nx-scheme-handler/quorvel=other.desktop\n";
    write(home.file("config") / "mimeapps.list", choice);
    write(home.file("data") / "applications" / "other.desktop",
          "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true "
          "%u\nMimeType=x-scheme-handler/quorvel;\n");
    const CallbackSchemeRegistration registration(environment);

    EXPECT_EQ(registration.registerIfUnclaimed(recordingProgram("build/src")),
              CallbackSchemeRegistration::Outcome::AlreadyHandled);
    EXPECT_FALSE(std::filesystem::exists(entryPath()));
    // The user's choice file is left unchanged byte for byte, and no entry of the program's own is
    // written.
    EXPECT_EQ(text(home.file("config") / "mimeapps.list").toStdString(), choice);
    EXPECT_EQ(registration.currentHandler(), "other.desktop");
}

TEST_F(CallbackSchemeRegistrationTest, FailsWhenXdgMimeCannotBeFound)
{
    // PATH names a folder the test never creates, so xdg-mime cannot be found. currentHandler then
    // gives nullopt, and registration fails without writing an entry.
    environment.insert("PATH", QString::fromStdString(home.file("empty").string()));
    const CallbackSchemeRegistration registration(environment);
    EXPECT_EQ(registration.currentHandler(), std::nullopt);
    EXPECT_EQ(registration.registerIfUnclaimed("/usr/bin/quorvel"),
              CallbackSchemeRegistration::Outcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(entryPath()));
}

TEST(CallbackSchemeEntryTest, TheEntryStartsTheProgramWhateverItsPathHolds)
{
    // The paths hold spaces, a percent sign, shell quoting characters, a backslash, non-ASCII
    // letters, a semicolon and parentheses. Each must survive being written into the entry's Exec
    // line and parsed back by DesktopEntry.
    const std::vector<QString> paths{
        "/opt/quorvel/build/src/quorvel", "/home/ann/my builds/quorvel",        "/tmp/100%/quorvel",
        "/tmp/a\"b$c`d\\e'f/quorvel",     "/tmp/\u00fcn\u00efcode;(x)/quorvel",
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const auto text = CallbackSchemeRegistration::entryText(path);
        ASSERT_TRUE(text);
        const auto entry = DesktopEntry::fromText(*text);
        ASSERT_TRUE(entry);
        // With no URLs, commandFor yields just the program path, showing that every character's
        // escaping is undone exactly.
        EXPECT_EQ(entry->commandFor({}), QStringList{path}) << text->toStdString();
        // The Exec line ends with %u, the field code through which the opener passes the address.
        EXPECT_EQ(entry->execArguments().last(), "%u");
    }
    // A path with a line break, and the empty path, give no entry text at all.
    EXPECT_FALSE(CallbackSchemeRegistration::entryText("/tmp/line\nbreak/quorvel"));
    EXPECT_FALSE(CallbackSchemeRegistration::entryText(""));
}

TEST(CallbackSchemeEntryTest, TheInstalledEntryIsTheOneWrittenForTheInstalledProgram)
{
    // The packaged entry lies two folders above the test data, in packaging, and must equal the
    // text generated for the bare program name "quorvel".
    const std::filesystem::path packaged = testsupport::dataFile(
        "../../packaging/" + CallbackSchemeRegistration::desktopId.toStdString());
    EXPECT_EQ(text(packaged), CallbackSchemeRegistration::entryText("quorvel"));
}

} // namespace
