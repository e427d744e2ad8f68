// The generated plug-ins: the program's path is filled in as an inert string whatever it holds,
// the files are valid Python and Lua, and their round trips, played against a stand-in Quorvel
// that edits the photo and ends with OK or Cancel, do what the hosts expect.
#include "export/PluginHostCatalog.h"
#include "export/PluginPayloadText.h"
#include "export/PluginStore.h"
#include "export/PluginTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace plugintest;
using Language = PluginPayload::Language;

// Stands in for Quorvel in plug-in mode: records its arguments, edits the photo only on OK and
// ends with the status it is told to.
const QByteArray fakeQuorvel = R"(#!/bin/sh
printf '%s\n' "$@" > "$QUORVEL_FAKE_LOG"
[ "$QUORVEL_FAKE_STATUS" = 0 ] && printf edited > "$2"
exit "$QUORVEL_FAKE_STATUS"
)";

// How long a helper program may take, in ms: generous, it is only a guard against a hang.
constexpr int kToolDeadline = 60000;

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

TEST(PluginPayloadTextTest, OnlyPlainPrintableTextStaysAsItIs)
{
    // Each case gives the raw bytes and the literal body expected in each language: Python escapes
    // as two-digit hex and Lua as three-digit decimal, so a quote (0x22, 34) becomes \x22 or \034
    // and a backslash (0x5c, 92) becomes \x5c or \092, while printable ASCII, including the
    // apostrophe and $( ), is left as it is.
    const struct {
        QByteArray bytes;
        const char* python;
        const char* lua;
    } cases[] = {
        {"/usr/bin/quorvel", "/usr/bin/quorvel", "/usr/bin/quorvel"},
        {"a\"b\\c", "a\\x22b\\x5cc", "a\\034b\\092c"},
        {"it's $(touch x)", "it's $(touch x)", "it's $(touch x)"},
        {"\xc3\xbc", "\\xc3\\xbc", "\\195\\188"},
        {"a\nb\x01", "a\\x0ab\\x01", "a\\010b\\001"},
        {"\x7f"
         "9",
         "\\x7f9", "\\1279"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluginPayloadText::literalBody(c.bytes, Language::Python), c.python)
            << c.bytes.toStdString();
        EXPECT_EQ(PluginPayloadText::literalBody(c.bytes, Language::Lua), c.lua)
            << c.bytes.toStdString();
    }
    // fill puts the escaped body in for every placeholder, in code and in the comment alike, so
    // "a\"b" turns up twice as a\034b.
    EXPECT_EQ(PluginPayloadText::fill("x = \"@QUORVEL_PROGRAM@\" -- @QUORVEL_PROGRAM@",
                                      Language::Lua, "a\"b"),
              "x = \"a\\034b\" -- a\\034b");
}

class PluginPayloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeFile(program, fakeQuorvel));
        ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(photos));
        // The store writes every bundled plug-in before each test, and an empty failure list is
        // required for the round trips to mean anything.
        ASSERT_TRUE(store.checkAndUpdatePlugins(PluginHostCatalog::bundled().payloads()).empty());
    }

    // Returns a default ToolRun (exitCode -1) when the tool is not found, never finishes within
    // the deadline, or crashes, so a missing interpreter fails the exit-code checks instead of
    // hanging.
    ToolRun runTool(const QString& tool, const QStringList& arguments, int fakeStatus = 0,
                    const QString& luaPath = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEL_FAKE_LOG", log);
        environment.insert("QUORVEL_FAKE_STATUS", QString::number(fakeStatus));
        // Stops Python from writing bytecode caches beside the modules it compiles or imports.
        environment.insert("PYTHONDONTWRITEBYTECODE", "1");
        if (!luaPath.isEmpty())
            environment.insert("LUA_PATH_5_4", luaPath);
        process.setProcessEnvironment(environment);
        // The working directory is the scratch root, so if a $(touch x) or $(touch y) in a path
        // were ever run by a shell, the file would appear where injected() looks.
        process.setWorkingDirectory(home.root());
        process.start(QStandardPaths::findExecutable(tool), arguments);
        if (!process.waitForFinished(kToolDeadline))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Puts the stand-in at the program's path, or takes it away.
    void placeProgram(bool there) const
    {
        const QString away = home.root() + "/quorvel-away";
        // A rename that fails because the file is already where it should be is ignored on
        // purpose, so calling this twice in a row with the same value is harmless.
        if (there)
            QFile::rename(away, program);
        else
            QFile::rename(program, away);
    }

    QStringList loggedArguments() const
    {
        return QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts);
    }
    bool injected() const
    {
        return QFileInfo::exists(home.root() + "/x") || QFileInfo::exists(home.root() + "/y");
    }

    TemporaryHome home;
    // A quote, a backslash, a space, a command substitution and a letter beyond ASCII.
    QString programFolder = home.root() + "/it's a \\ dir $(touch x) \u00fc";
    QString program = programFolder + "/quorvel";
    QString log = home.root() + "/arguments";
    QString photos = home.root() + "/photos";
    // The store is given the path as file-system bytes, so the letter beyond ASCII reaches the
    // generator as raw bytes that must be escaped.
    PluginStore store{home.store(), QFile::encodeName(program)};
    QString gimpPlugin = store.itemPath("gimp/quorvel.py");
    QString darktablePlugin = store.itemPath("darktable/quorvel.lua");
};

TEST_F(PluginPayloadTest, GeneratedPluginsAreValidCode)
{
    // py_compile and luac -p only parse the files; nothing in them runs, so this checks syntax
    // alone.
    const ToolRun python = runTool("python3", {"-m", "py_compile", gimpPlugin});
    EXPECT_EQ(python.exitCode, 0) << python.errors.toStdString();
    const ToolRun lua = runTool("luac5.4", {"-p", darktablePlugin});
    EXPECT_EQ(lua.exitCode, 0) << lua.errors.toStdString();
    // Parsing must never run the path's command substitution.
    EXPECT_FALSE(injected());
}

TEST_F(PluginPayloadTest, GimpRoundTripTakesTheEditBackOnlyAfterOk)
{
    const struct {
        const char* ending;
        int status;
        bool programThere;
        QJsonValue confirmed;
        QJsonValue loaded;
        QJsonValue error;
    } cases[] = {
        {"OK", 0, true, true, "edited", QJsonValue::Null},
        {"Cancel", 1, true, false, QJsonValue::Null, QJsonValue::Null},
        {"cannot start", 0, false, QJsonValue::Null, QJsonValue::Null, "cannot start"},
    };
    const QString host =
        QString::fromStdString(testsupport::dataFile("plugins/gimp_host.py").string());
    for (const auto& c : cases) {
        placeProgram(c.programThere);
        QFile::remove(log);
        // gimp_host.py loads the plug-in and prints a JSON report on standard output, and that
        // report is what the assertions check.
        const ToolRun run = runTool("python3", {host, gimpPlugin}, c.status);
        ASSERT_EQ(run.exitCode, 0) << c.ending << ": " << run.errors.toStdString();
        const QJsonObject report = QJsonDocument::fromJson(run.output).object();
        // The decoded literal must give back the exact path, including the quote, backslash and
        // letter beyond ASCII.
        EXPECT_EQ(report["program"].toString().toStdString(), program.toStdString()) << c.ending;
        EXPECT_EQ(report["confirmed"], c.confirmed) << c.ending << ": " << run.output.toStdString();
        EXPECT_EQ(report["loaded"], c.loaded) << c.ending << ": " << run.output.toStdString();
        EXPECT_EQ(report["error"], c.error) << c.ending << ": " << run.output.toStdString();
        EXPECT_FALSE(report["folderLeft"].toBool())
            << c.ending << ": the private folder is always removed";
        // The log was removed before the run, so without the program there are no logged arguments
        // to check.
        if (c.programThere) {
            EXPECT_EQ(loggedArguments(),
                      (QStringList{"-TLPluginMode", report["exported"].toString()}))
                << c.ending;
        }
        EXPECT_FALSE(injected()) << c.ending;
    }
}

TEST_F(PluginPayloadTest, DarktableRoundTripKeepsTheEditBesideTheOriginalOnlyAfterOk)
{
    const struct {
        const char* ending;
        int status;
        bool programThere;
        QString imported;
        const char* messages;
    } cases[] = {
        {"OK", 0, true, photos + "/photo_quorvel.tif", ""},
        {"second OK", 0, true, photos + "/photo_quorvel_2.tif", ""},
        {"Cancel", 1, true, "", ""},
        {"cannot start", 0, false, "", "Quorvel could not start"},
    };
    const QString hostFolder = QString::fromStdString(testsupport::dataFile("plugins").string());
    // The plug-in folder comes first so it is found before anything in the host folder; the
    // trailing ;; adds Lua's default path.
    const QString luaPath = QFileInfo(darktablePlugin).path() + "/?.lua;" + hostFolder + "/?.lua;;";
    const QString exported = home.root() + "/export/it's $(touch y).tif";
    for (const auto& c : cases) {
        placeProgram(c.programThere);
        QFile::remove(log);
        // The exported file is written again for every case because the plug-in deletes it each
        // time, as checked below.
        ASSERT_TRUE(writeFile(exported, "original"));
        const QStringList before = entriesBelow(photos);
        const ToolRun run =
            runTool("lua5.4", {hostFolder + "/darktable_host.lua", photos + "/photo.CR2", exported},
                    c.status, luaPath);
        ASSERT_EQ(run.exitCode, 0) << c.ending << ": " << run.errors.toStdString();
        QMap<QString, QString> report;
        for (const QString& line : QString::fromUtf8(run.output).split('\n', Qt::SkipEmptyParts))
            report.insert(line.section('=', 0, 0), line.section('=', 1));
        EXPECT_EQ(report["name"], "Quorvel");
        EXPECT_EQ(report["tiff"], "true");
        EXPECT_EQ(report["jpeg"], "false");
        EXPECT_EQ(report["bpp"], "16");
        EXPECT_EQ(report["program"].toStdString(), program.toStdString());
        EXPECT_EQ(report["imported"].toStdString(), c.imported.toStdString()) << c.ending;
        // The import is grouped with the original exactly when something was imported.
        EXPECT_EQ(report["grouped"], c.imported.isEmpty() ? "false" : "true") << c.ending;
        EXPECT_EQ(report["messages"], c.messages) << c.ending;
        if (!c.imported.isEmpty()) {
            EXPECT_EQ(readFile(c.imported), "edited") << c.ending;
        } else {
            EXPECT_EQ(entriesBelow(photos), before)
                << c.ending << ": nothing new beside the original";
        }
        EXPECT_FALSE(QFileInfo::exists(exported))
            << c.ending << ": the exported file never stays behind";
        if (c.programThere) {
            const QStringList arguments = loggedArguments();
            ASSERT_EQ(arguments.size(), 2) << c.ending;
            EXPECT_EQ(arguments[0], "-TLPluginMode");
            EXPECT_TRUE(arguments[1].endsWith("/it's $(touch y).tif"))
                << arguments[1].toStdString();
            // The folder holding the copy passed to the program is gone after the run.
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(arguments[1]).path()))
                << c.ending << ": private folder removed";
        }
        EXPECT_FALSE(injected()) << c.ending;
    }
}

} // namespace
