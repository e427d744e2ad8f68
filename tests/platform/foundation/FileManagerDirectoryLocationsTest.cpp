// Found-or-created folders: creation on first use, an existing folder returned, a file in the
// way reported with code 1, a failed creation passing on the system's error; UUID strings.
#include "platform/foundation/FileManagerDirectoryLocations.h"
#include "platform/foundation/StringPhotoFiltersAdditonal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace FileManagerDirectoryLocations;
using Directory = Folders::Directory;

// The helper makes the parent folders, then an empty file. An ASSERT inside a void helper only
// leaves the helper, not the test that called it.
void makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FileManagerDirectoryLocationsTest, CreatesOnFirstUseThenFindsIt)
{
    const QString expected = QDir(Folders::applicationSupport()).filePath("quorvel");
    // The folder is removed first, so the first call must create it.
    QDir(expected).removeRecursively();
    EXPECT_EQ(applicationSupportDirectory(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // The error starts out non-empty with code 9. Success must reset it to a default Error.
    Error error(errorDomain, 9);
    EXPECT_EQ(findOrCreateDirectory(Directory::ApplicationSupport, "quorvel", &error), expected);
    EXPECT_EQ(error, Error()) << "the error is cleared on success";
}

TEST(FileManagerDirectoryLocationsTest, AFileInTheWayIsCodeOne)
{
    const QString inTheWay = QDir(Folders::caches()).filePath("blocked");
    // A plain file sits where the folder should be, so the lookup must report code
    // fileExistsAtLocation instead of a path.
    makeFile(inTheWay);
    Error error;
    EXPECT_TRUE(findOrCreateDirectory(Directory::Caches, "blocked", &error).isEmpty());
    EXPECT_EQ(error.domain(), errorDomain);
    EXPECT_EQ(error.code(), fileExistsAtLocation);
    EXPECT_EQ(error.localizedDescription(), "File exists at requested directory location.");
    // The user info records the requested directory as its int value and a domain mask of 1.
    EXPECT_EQ(error.userInfo().value("NSSearchPathDirectory").toInt(),
              static_cast<int>(Directory::Caches));
    EXPECT_EQ(error.userInfo().value("NSSearchPathDomainMask").toInt(), 1);
    QFile::remove(inTheWay);
}

TEST(FileManagerDirectoryLocationsTest, ApplicationSupportIsEmptyWhenAFileIsInTheWay)
{
    const QString expected = QDir(Folders::applicationSupport()).filePath("quorvel");
    QDir(expected).removeRecursively();
    // With a file at the application-support path, applicationSupportDirectory gives an empty
    // string instead of an error.
    makeFile(expected);
    EXPECT_TRUE(applicationSupportDirectory().isEmpty());
    QFile::remove(expected);
}

TEST(FileManagerDirectoryLocationsTest, FailedCreationPassesOnTheSystemError)
{
    const QString blocker = QDir(Folders::caches()).filePath("plain-file");
    makeFile(blocker);
    Error error;
    // "inner" would have to be made under a plain file, so creation itself fails. The system's
    // POSIX error, with a non-zero code and a description, is passed through.
    EXPECT_TRUE(findOrCreateDirectory(Directory::Caches, "plain-file/inner", &error).isEmpty());
    EXPECT_EQ(error.domain(), Error::posixDomain);
    EXPECT_NE(error.code(), 0);
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    QFile::remove(blocker);
}

TEST(StringWithUUIDTest, UpperCaseAndFresh)
{
    const QString a = StringPhotoFiltersAdditonal::stringWithUUID();
    const QString b = StringPhotoFiltersAdditonal::stringWithUUID();
    // The pattern matches upper-case hex groups of 8-4-4-4-12. It is static, so it is compiled
    // once.
    static const QRegularExpression form(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

} // namespace
