// The plug-in store: each payload filled in for the running program, written atomically, and
// rewritten exactly when its text or mode is not what this program would write.
#include "export/PluginStore.h"
#include "export/PluginHostCatalog.h"
#include "export/PluginTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace plugintest;

struct FileIdentity {
    ino_t inode = 0;
    mode_t mode = 0;
    bool link = false;
};

// lstat reports a symbolic link itself and not its target; the mode is reduced to its permission
// bits, and on failure every field stays zero.
FileIdentity identity(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_ino, static_cast<mode_t>(status.st_mode & 07777), S_ISLNK(status.st_mode)};
}

class PluginStoreTest : public ::testing::Test {
protected:
    TemporaryHome home;
    std::vector<PluginPayload> payloads = PluginHostCatalog::bundled().payloads();
    PluginStore store{home.store(), "/usr/bin/quorvel"};
    QString gimp = store.itemPath("gimp/quorvel.py");
    QString lua = store.itemPath("darktable/quorvel.lua");
};

TEST_F(PluginStoreTest, EveryPayloadIsWrittenWithTheProgramAndItsMode)
{
    EXPECT_TRUE(store.checkAndUpdatePlugins(payloads).empty());
    EXPECT_TRUE(readFile(gimp).contains(R"(os.fsdecode(b"/usr/bin/quorvel"))"));
    EXPECT_TRUE(readFile(lua).contains(R"(quorvel.program = "/usr/bin/quorvel")"));
    EXPECT_EQ(identity(gimp).mode, 0755u) << "GIMP runs its plug-ins itself";
    EXPECT_EQ(identity(lua).mode, 0644u);
    EXPECT_EQ(entriesBelow(home.store()),
              (QStringList{"darktable", "darktable/quorvel.lua", "gimp", "gimp/quorvel.py"}))
        << "no temporary file is left";
}

// Each case starts from a freshly written store, changes the GIMP file, and compares inodes:
// writing to a temporary file and renaming it into place gives a new inode, while leaving the file
// alone keeps the old one.
TEST_F(PluginStoreTest, AnItemIsRewrittenOnlyWhenItIsNotWhatThisProgramWrites)
{
    const struct {
        const char* change;
        std::function<void(const QString&)> apply;
        bool rewritten;
    } cases[] = {
        {"nothing", [](const QString&) {}, false},
        {"damaged", [](const QString& path) { QFile::resize(path, 10); }, true},
        {"edited", [](const QString& path) { writeFile(path, readFile(path) + "\n# mine\n"); },
         true},
        {"mode", [](const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0600); },
         true},
        {"a link",
         [](const QString& path) {
             const QString real = path + ".real";
             QFile::rename(path, real);
             QFile::link(real, path);
         },
         true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.checkAndUpdatePlugins(payloads).empty());
        c.apply(gimp);
        // before is taken after the change, so a change of mode alone, which keeps the inode,
        // still has to come out as a rewrite.
        const FileIdentity before = identity(gimp);
        ASSERT_TRUE(store.checkAndUpdatePlugins(payloads).empty());
        const FileIdentity after = identity(gimp);
        EXPECT_EQ(after.inode != before.inode, c.rewritten) << c.change;
        EXPECT_FALSE(after.link) << c.change;
        EXPECT_EQ(after.mode, 0755u) << c.change;
        EXPECT_EQ(readFile(gimp),
                  *store.generatePayload(*PluginHostCatalog::bundled().payload("gimp/quorvel.py")))
            << c.change;
    }
}

TEST_F(PluginStoreTest, AnotherProgramPathRewritesTheStoreAndTheSamePathKeepsIt)
{
    ASSERT_TRUE(store.checkAndUpdatePlugins(payloads).empty());
    const ino_t first = identity(lua).inode;
    // A second store with the same program path finds everything as it would write it and leaves
    // the inode alone; a different path changes the text and so forces a rewrite.
    ASSERT_TRUE(
        PluginStore(home.store(), "/usr/bin/quorvel").checkAndUpdatePlugins(payloads).empty());
    EXPECT_EQ(identity(lua).inode, first);
    ASSERT_TRUE(PluginStore(home.store(), "/opt/quorvel/bin/quorvel")
                    .checkAndUpdatePlugins(payloads)
                    .empty());
    EXPECT_NE(identity(lua).inode, first);
    EXPECT_TRUE(readFile(lua).contains(R"("/opt/quorvel/bin/quorvel")"));
}

TEST_F(PluginStoreTest, FailuresNameTheirPathAndMissingTemplatesAreSkipped)
{
    // A regular file where the gimp folder belongs makes that folder impossible to create.
    writeFile(home.store() + "/gimp", "a file where the folder must go");
    std::vector<PluginPayload> withMissing = payloads;
    // A payload with no template behind it is skipped: it yields no failure and creates no folder.
    withMissing.push_back({"none/missing.lua", PluginPayload::Language::Lua, false});
    const std::vector<PluginFailure> failures = store.checkAndUpdatePlugins(withMissing);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, home.store() + "/gimp");
    EXPECT_FALSE(failures[0].message.isEmpty());
    EXPECT_TRUE(QFileInfo(lua).isFile()) << "one failure does not stop the others";
    EXPECT_FALSE(QFileInfo::exists(home.store() + "/none"));

    const std::vector<PluginFailure> noFolder =
        PluginStore(QString(), "/q").checkAndUpdatePlugins(payloads);
    ASSERT_EQ(noFolder.size(), 1u);
    EXPECT_FALSE(noFolder[0].message.isEmpty());
}

} // namespace
