// Bodies collected on disk go to a folder of the user's own: made private, refused when someone
// prepared it for us (a link, another owner), and cleared of what dead processes left behind.
#include "sharing/http/TemporaryBodyFolder.h"

#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Uses lstat so a symbolic link reports its own mode, and keeps only the permission bits. If lstat
// fails, the zeroed struct gives 0.
mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 0777;
}

QString text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(TemporaryBodyFolderTest, FilesArePrivateAndLeftoversOfGoneProcessesAreRemoved)
{
    testsupport::ScratchDir scratch;
    const fs::path root = scratch.file("cache/RequestBodies");
    // A leftover folder with a file in it, named by a number that the test expects not to be a
    // running process.
    fs::create_directories(root / "4194305");
    std::ofstream(root / "4194305" / "old-body") << "left behind";
    // The parent's process id is a process that is surely alive, so its folder must survive the
    // cleanup.
    const std::string parent = std::to_string(::getppid());
    fs::create_directories(root / parent);
    // The root is opened to group and others (0744) so the check below can see it tightened to
    // 0700.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

    TemporaryBodyFolder folder(text(root));
    const auto file = folder.createFile();
    ASSERT_TRUE(file);
    ::close(file->descriptor);
    EXPECT_EQ(modeOf(root), 0700u) << "a folder open to others is closed";
    // Files go into a subfolder named after this process's id.
    EXPECT_EQ(QFileInfo(file->path).absolutePath(), text(root / std::to_string(::getpid())));
    EXPECT_EQ(modeOf(root / std::to_string(::getpid())), 0700u);
    EXPECT_EQ(modeOf(file->path.toStdString()), 0600u);
    EXPECT_FALSE(fs::exists(root / "4194305")) << "a gone process's files are removed";
    EXPECT_TRUE(fs::exists(root / parent)) << "a living process's folder stays";

    // A second call from the same folder object gives a new name.
    const auto second = folder.createFile();
    ASSERT_TRUE(second);
    ::close(second->descriptor);
    EXPECT_NE(second->path, file->path);
}

TEST(TemporaryBodyFolderTest, AFolderPreparedBySomeoneElseIsRefused)
{
    struct Case {
        const char* name;
        // Returns false when the case cannot be set up here, and that case is then skipped.
        std::function<bool(const fs::path& root, const fs::path& elsewhere)>
            prepare; // false: cannot be set up here
    };
    const std::vector<Case> cases{
        {"a link to another folder",
         [](const fs::path& root, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere, root);
             return true;
         }},
        {"a folder of another user",
         [](const fs::path& root, const fs::path&) {
             fs::create_directories(root);
             // Only root can give the folder to another user, so for anyone else this case is
             // skipped.
             return ::geteuid() == 0 && ::chown(root.c_str(), 65534, 65534) == 0;
         }},
        {"a file in the way",
         [](const fs::path& root, const fs::path&) {
             std::ofstream(root) << "not a folder";
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir scratch;
        const fs::path root = scratch.file("RequestBodies");
        fs::create_directories(scratch.file("elsewhere"));
        if (!c.prepare(root, scratch.file("elsewhere")))
            continue;
        TemporaryBodyFolder folder(text(root));
        Error error;
        // Each prepared path is refused with a POSIX-domain error.
        EXPECT_FALSE(folder.createFile(&error));
        EXPECT_EQ(error.domain(), Error::posixDomain);
        EXPECT_TRUE(fs::is_empty(scratch.file("elsewhere")))
            << "nothing is written through the link";
    }
}

} // namespace
