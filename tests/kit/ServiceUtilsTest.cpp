// The shared services: version comparison, validation, the plug-in flag, the help list, the
// network check with its setting, the exported JPEG names, and elevated file operations run as
// argument vectors on clean paths.
#include "kit/ServiceUtils.h"
#include "platform/foundation/ExclusiveFileName.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/PkexecRunner.h"
#include "platform/foundation/PrivilegedRunner.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/Picture.h"

#include "support/FixedReachability.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

namespace {

// The result is -1, 0 or 1 for given against running, and components are compared as numbers. The
// table shows that only the parts present in given count: "10.8" equals "10.8.5" and "12" equals
// "12.0.0". Trailing letters are ignored, so "10.7beta" equals "10.7.0", and "11.x" reads as 11,
// which is below 12.
TEST(ServiceUtilsTest, VersionComparisonTable)
{
    struct Case {
        QString given;
        QString running;
        int expected;
    };
    const std::vector<Case> cases{
        {"10.7", "10.8.5", -1},  {"10.9", "10.8.5", 1},     {"10.8", "10.8.5", 0},
        {"", "10.8.5", 0},       {"10.10.10", "10.9.5", 1}, // compared as numbers, not text
        {"10.7.0", "10.6.8", 1}, {"10.6.8", "10.6.8", 0},   {"10.6.10", "10.6.9", 1},
        {"12", "12.0.0", 0},     {"11.x", "12.0.0", -1},    {"10.7beta", "10.7.0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceUtils::compareVersions(c.given, c.running), c.expected)
            << c.given.toStdString() << " vs " << c.running.toStdString();
    // The system version equals itself and is reported with exactly three components.
    EXPECT_EQ(ServiceUtils::currentVersionCompare(ServiceUtils::systemVersion()), 0);
    EXPECT_EQ(ServiceUtils::systemVersion().count('.'), 2);
}

// The rules the table requires: a leading space or newline is always invalid. Type 2 takes only
// ASCII letters and digits. Type 0 allows inner spaces and non-ASCII letters. An empty text is
// valid for types 1 and 2.
TEST(ServiceUtilsTest, TextFieldValidation)
{
    struct Case {
        QString text;
        int type;
        bool valid;
    };
    const std::vector<Case> cases{
        {" name", 0, false},  {" name", 2, false}, {"\nname", 1, false}, {"a name", 0, true},
        {"a name", 2, false}, {"", 1, true},       {"", 2, true},        {"Name42", 2, true},
        {"Näme", 2, false},   {"Näme", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceUtils::isTextFieldStringValid(c.text, c.type), c.valid)
            << "'" << c.text.toStdString() << "' type " << c.type;
    // The one-argument form refuses an inner space, so its default type behaves unlike type 0
    // here.
    EXPECT_TRUE(ServiceUtils::isTextFieldStringValid("abc123"));
    EXPECT_FALSE(ServiceUtils::isTextFieldStringValid("abc 123"));
}

TEST(ServiceUtilsTest, EmailValidation)
{
    for (const char* good : {"a@b.de", "first.last+tag@mail.example.com", "x_y%z@host-1.info"})
        EXPECT_TRUE(ServiceUtils::validateEmail(good)) << good;
    for (const char* bad : {"", "a@b", "a@b.c", "a b@c.de", "a@b.museum", "a@b.de ", "@b.de"})
        EXPECT_FALSE(ServiceUtils::validateEmail(bad)) << bad;
}

TEST(ServiceUtilsTest, PluginModeFromAnyArgumentAndFixedAnswers)
{
    // The flag must match one argument exactly and may appear anywhere in the list, so a longer
    // argument that only starts with it does not count.
    EXPECT_TRUE(ServiceUtils::isPluginMode({"quorvel", "photo.jpg", "-TLPluginMode"}));
    EXPECT_FALSE(ServiceUtils::isPluginMode({"quorvel", "-TLPluginModeX"}));
    EXPECT_FALSE(ServiceUtils::isPluginMode());
    EXPECT_EQ(ServiceUtils::getApplicationName(), "QuorvelAppstore");
    EXPECT_TRUE(ServiceUtils::needsToShowSmallerSharings());
    EXPECT_FALSE(ServiceUtils::adjustSpotlight());
    EXPECT_FALSE(ServiceUtils::isSpotlightAdjusted());
    // A null string hashes to a null result, and equal inputs give equal hashes.
    EXPECT_TRUE(ServiceUtils::hashStringFromString(QString()).isNull());
    EXPECT_EQ(ServiceUtils::hashStringFromString("abc"), ServiceUtils::hashStringFromString("abc"));
}

TEST(ServiceUtilsTest, HelpArrayOfTheTabOrTheLast)
{
    // Each entry of "Array" is itself a list of help items, one list per tab.
    const QByteArray list =
        R"({"Array": [[{"helpText": "erase"}], [{"helpText": "adjust"}], [{"helpText": "last"}]]})";
    EXPECT_EQ(ServiceUtils::helpArrayAt(list, 1).first().toMap().value("helpText"), "adjust");
    // Index 3 is past the three entries, so the last entry is returned, and the same happens for
    // the all-ones index.
    EXPECT_EQ(ServiceUtils::helpArrayAt(list, 3).first().toMap().value("helpText"), "last");
    EXPECT_EQ(ServiceUtils::helpArrayAt(list, ~0u).first().toMap().value("helpText"), "last")
        << "an index meaning no tab gives the last entry";
    // Unparsable JSON and an empty array both give an empty list rather than failing.
    EXPECT_TRUE(ServiceUtils::helpArrayAt("not json", 0).isEmpty());
    EXPECT_TRUE(ServiceUtils::helpArrayAt(R"({"Array": []})", 0).isEmpty());
    EXPECT_EQ(ServiceUtils::getSelectedDrawingToolbarIndex(), 0u) << "no main window: 0";
}

using testsupport::FixedReachability;

TEST(ServiceUtilsTest, NetworkCheckAndTheAlwaysOnlineSetting)
{
    // With an unreachable network, only the always-online setting can make the check pass, so the
    // setting is removed before reachability alone is tested again.
    ServiceUtils::setNetworkReachability(std::make_unique<FixedReachability>(false));
    EXPECT_FALSE(ServiceUtils::connectedToNetwork());
    UserDefaults::standard().setBool(ServiceUtils::kAlwaysOnlineKey, true);
    EXPECT_TRUE(ServiceUtils::connectedToNetwork());
    UserDefaults::standard().removeObject(ServiceUtils::kAlwaysOnlineKey);
    ServiceUtils::setNetworkReachability(std::make_unique<FixedReachability>(true));
    EXPECT_TRUE(ServiceUtils::connectedToNetwork());
    // Clears the injected reachability so it does not outlive this test.
    ServiceUtils::setNetworkReachability(nullptr);
}

// Export naming ---------------------------------------------------------------------------------

Picture smallPicture()
{
    // A small single-colour image that is cheap to encode. Its 4 by 3 size is checked again after
    // the JPEG is read back.
    QImage image(4, 3, QImage::Format_RGBA8888);
    image.fill(QColor(200, 100, 50));
    return Picture::fromQImage(image);
}

class ExportedImageTest : public ::testing::Test {
protected:
    // The export folder is cleared before and after each test, so name numbering always starts
    // from an empty folder.
    void SetUp() override
    {
        folder = QDir(ServiceUtils::applicationCashesDirrectory()).filePath("SharingPhotos");
        QDir(folder).removeRecursively();
    }
    void TearDown() override { QDir(folder).removeRecursively(); }
    // Occupies a name with an empty file. A failed ASSERT here returns only from touch, not from
    // the test.
    void touch(const QString& name)
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString folder;
};

// The first export takes the bare name. With " 2" also taken, the next free number is " 3".
TEST_F(ExportedImageTest, NamesRunFromTheBareNameUpwards)
{
    const QString first = ServiceUtils::preparedImagePathToExport(nullptr, smallPicture(), {});
    EXPECT_EQ(QFileInfo(first).fileName(), "QuorvelExportedImage.jpg");
    EXPECT_GT(QFileInfo(first).size(), 0);
    EXPECT_EQ(QImage(first).size(), QSize(4, 3));
    touch("QuorvelExportedImage 2.jpg");
    EXPECT_EQ(
        QFileInfo(ServiceUtils::preparedImagePathToExport(nullptr, smallPicture(), {})).fileName(),
        "QuorvelExportedImage 3.jpg");
}

// A free bare name is preferred even when a numbered name exists. Afterwards a folder named " 3"
// blocks that number just as a file would, so the next export gets " 4".
TEST_F(ExportedImageTest, AFreeBareNameIsTakenFirstAndFoldersCountAsTaken)
{
    touch("QuorvelExportedImage 2.jpg");
    EXPECT_EQ(
        QFileInfo(ServiceUtils::preparedImagePathToExport(nullptr, smallPicture(), {})).fileName(),
        "QuorvelExportedImage.jpg");
    QDir().mkpath(QDir(folder).filePath("QuorvelExportedImage 3.jpg"));
    EXPECT_EQ(
        QFileInfo(ServiceUtils::preparedImagePathToExport(nullptr, smallPicture(), {})).fileName(),
        "QuorvelExportedImage 4.jpg");
}

// A null picture is refused before a name is reserved, so the folder stays empty and the error
// passed in is not overwritten.
TEST_F(ExportedImageTest, NullImageGivesNothingAndLeavesTheErrorAlone)
{
    Error error("untouched", 5);
    EXPECT_TRUE(ServiceUtils::preparedImagePathToExport(&error, Picture(), {}).isEmpty());
    EXPECT_EQ(error, Error("untouched", 5));
    EXPECT_TRUE(QDir(folder).isEmpty()) << "no name is taken for nothing";
}

TEST_F(ExportedImageTest, FolderThatCannotBeMadeGivesTheSystemError)
{
    // The caches folder itself is a file, so nothing can be made inside it.
    const QString caches = ServiceUtils::applicationCashesDirrectory();
    // The real caches folder is moved aside and a file put in its place, so creating the export
    // folder inside it fails with ENOTDIR; the folder is moved back at the end.
    const QString aside = caches + ".aside";
    QDir().mkpath(caches);
    ASSERT_TRUE(QDir().rename(caches, aside));
    {
        QFile file(caches);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Error error;
    EXPECT_TRUE(ServiceUtils::preparedImagePathToExport(&error, smallPicture(), {}).isEmpty());
    EXPECT_EQ(error.domain(), Error::posixDomain);
    EXPECT_EQ(error.code(), ENOTDIR);
    QFile::remove(caches);
    ASSERT_TRUE(QDir().rename(aside, caches));
}

TEST_F(ExportedImageTest, AFileWhereTheFolderShouldBeGivesTheWriteError)
{
    // A file sits where the export folder should be, so the folder cannot be created and writing
    // the image fails with the domain and code the test expects.
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(QFileInfo(folder).path() + "/SharingPhotos");
    QDir(folder).removeRecursively();
    // A file where the folder should be: the write cannot succeed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Error error;
    EXPECT_TRUE(ServiceUtils::preparedImagePathToExport(&error, smallPicture(), {}).isEmpty());
    EXPECT_EQ(error.domain(), Error::osStatusDomain);
    EXPECT_EQ(error.code(), -36);
    QFile::remove(blocker.fileName());
}

TEST(ExclusiveFileNameTest, ConcurrentCallersNeverShareAName)
{
    testsupport::ScratchDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    // Sixteen reservations run at once in one folder and must all get distinct names, from the
    // bare name up to " 16".
    constexpr int callers = 16;
    std::vector<std::future<QString>> results;
    for (int i = 0; i < callers; ++i)
        results.push_back(std::async(std::launch::async, [&] {
            return ExclusiveFileName::reserve(folder, "QuorvelExportedImage", "jpg");
        }));
    std::set<QString> names;
    for (auto& r : results)
        names.insert(QFileInfo(r.get()).fileName());
    EXPECT_EQ(names.size(), static_cast<size_t>(callers));
    EXPECT_TRUE(names.count("QuorvelExportedImage.jpg"));
    EXPECT_TRUE(names.count("QuorvelExportedImage 16.jpg"));
    int error = 0;
    // A folder that does not exist gives an empty name and reports ENOENT through the out
    // parameter.
    EXPECT_TRUE(ExclusiveFileName::reserve(folder + "/missing", "x", "jpg", &error).isEmpty());
    EXPECT_EQ(error, ENOENT);
}

// Elevated operations ---------------------------------------------------------------------------

class RecordingRunner : public PrivilegedRunner {
public:
    explicit RecordingRunner(std::vector<QStringList>& log, bool available = true)
        : log_(log), available_(available)
    {
    }
    bool isAvailable() const override { return available_; }
    // Logs the program and its arguments as one list and reports success without running anything.
    bool run(const QString& program, const QStringList& arguments) override
    {
        log_.push_back(QStringList{program} + arguments);
        return true;
    }

private:
    // Held by reference, so the log must outlive the runner; each test resets the runner before
    // its log goes out of scope.
    std::vector<QStringList>& log_;
    bool available_;
};

TEST(ElevatedOperationsTest, ToolsGetArgumentVectorsWithCleanPaths)
{
    testsupport::ScratchDir dir;
    // Canonical, so the expected paths match the normalised paths that the operations pass on.
    const QString root = QFileInfo(QString::fromStdString(dir.path().string())).canonicalFilePath();
    std::vector<QStringList> log;
    ServiceUtils::setPrivilegedRunner(std::make_unique<RecordingRunner>(log));
    // The ".." is collapsed, while the space, semicolon and tilde stay inside one argument as
    // literal characters.
    const QString odd = root + "/sub/../a b; rm -rf ~";
    EXPECT_TRUE(ServiceUtils::removeFileWithElevatedPrivilegesFromLocation(odd));
    EXPECT_TRUE(ServiceUtils::copyFileWithElevatedPrivilegesFromPath(root + "/x", root + "//y/"));
    EXPECT_TRUE(
        ServiceUtils::copyLinkWithElevatedPrivilegesFromPath(root + "/./x", root + "/link"));
    EXPECT_TRUE(ServiceUtils::createFolderWithElevatedPrivilegesAtPath(root + "/new/deeper"));
    EXPECT_TRUE(
        ServiceUtils::moveFileWithElevatedPrivilegesFromPath(root + "/.y.tmp", root + "/y"));
    // Removing the root or an empty path is refused before any tool is run, which is why the log
    // holds exactly five entries.
    EXPECT_FALSE(ServiceUtils::removeFileWithElevatedPrivilegesFromLocation("/"));
    EXPECT_FALSE(ServiceUtils::removeFileWithElevatedPrivilegesFromLocation(""));
    ASSERT_EQ(log.size(), 5u);
    // Every command ends its options with "--", so a path that starts with a minus cannot be read
    // as an option.
    EXPECT_EQ(log[0], (QStringList{"/bin/rm", "-f", "--", root + "/a b; rm -rf ~"}));
    EXPECT_EQ(log[1], (QStringList{"/bin/cp", "-f", "-P", "-T", "--", root + "/x", root + "/y"}));
    EXPECT_EQ(log[2], (QStringList{"/bin/ln", "-s", "-T", "--", root + "/x", root + "/link"}));
    EXPECT_EQ(log[3], (QStringList{"/bin/mkdir", "-p", "--", root + "/new/deeper"}));
    EXPECT_EQ(log[4], (QStringList{"/bin/mv", "-f", "-T", "--", root + "/.y.tmp", root + "/y"}));

    // An unavailable runner denies authorization, and no command reaches the log.
    ServiceUtils::setPrivilegedRunner(std::make_unique<RecordingRunner>(log, false));
    EXPECT_FALSE(ServiceUtils::authorization());
    EXPECT_FALSE(ServiceUtils::createFolderWithElevatedPrivilegesAtPath(root + "/z"));
    EXPECT_EQ(log.size(), 5u);
    ServiceUtils::setPrivilegedRunner(nullptr);
}

TEST(ElevatedOperationsTest, PkexecRunnerWaitsForTheToolAndReportsItsResult)
{
    testsupport::ScratchDir dir;
    // Stands in for pkexec: runs the command it is given as it is.
    const QString launcher = QString::fromStdString(dir.file("fake-pkexec").string());
    {
        QFile file(launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script runs its arguments as the command itself, so the real tools act on the
        // scratch folder.
        file.write("#!/bin/sh\nexec \"$@\"\n");
    }
    // Readable, writable and executable by the owner, which is enough for the runner to start it.
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ServiceUtils::setPrivilegedRunner(std::make_unique<PkexecRunner>(launcher));
    const QString folder = QString::fromStdString(dir.file("made/by/mkdir").string());
    EXPECT_TRUE(ServiceUtils::createFolderWithElevatedPrivilegesAtPath(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the call returns once the tool has finished";
    const QString staged = folder + "/.staged";
    {
        QFile file(staged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(ServiceUtils::moveFileWithElevatedPrivilegesFromPath(staged, folder + "/placed"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/placed"));
    EXPECT_TRUE(ServiceUtils::removeFileWithElevatedPrivilegesFromLocation(folder + "/placed"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/placed"));
    // Removal refuses a folder, and the folder is still there afterwards.
    EXPECT_FALSE(ServiceUtils::removeFileWithElevatedPrivilegesFromLocation(folder))
        << "never a whole folder";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Copying a file that does not exist makes cp fail, and the runner reports that failure as
    // false.
    EXPECT_FALSE(ServiceUtils::copyFileWithElevatedPrivilegesFromPath(
        QString::fromStdString(dir.file("missing").string()),
        QString::fromStdString(dir.file("copy").string())))
        << "a failing tool is reported";
    // A launcher path with no file behind it is reported as unavailable.
    EXPECT_FALSE(
        PkexecRunner(QString::fromStdString(dir.file("no-such-launcher").string())).isAvailable());
    ServiceUtils::setPrivilegedRunner(nullptr);
}

} // namespace
