// Installing into hosts in a temporary home: links into the store, the registration line, what
// counts as installed, what is left alone, failures that name their place, and machine-wide
// places that get a copy, with administrator rights only after a permission failure.
#include "export/PluginInstaller.h"
#include "export/ElevatedPlaceWriter.h"
#include "export/PluginHostCatalog.h"
#include "export/PluginTestSupport.h"
#include "kit/ServiceUtils.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace plugintest;

// The store item for darktable's script, and the line that registers it in luarc, as they appear
// in the bundled list.
const QString luaItem = QStringLiteral("darktable/quorvel.lua");
const QString requireLine = QStringLiteral("require \"quorvel\"");

// Gives the permission bits, including setuid, setgid and sticky, or 0 when stat fails; stat
// follows links, so a link reports its target's mode.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

class PluginInstallerTest : public ::testing::Test {
protected:
    // Fills the store from the bundled payloads before each test; an empty list of problems means
    // every item was written.
    void SetUp() override { ASSERT_TRUE(store.checkAndUpdatePlugins(catalog.payloads()).empty()); }

    // Tests choose the plain writer; the elevated writer is always built for user id 0.
    PluginInstaller installerWith(std::shared_ptr<PlaceWriter> plain) const
    {
        return PluginInstaller(home.environment(), store, std::move(plain),
                               std::make_shared<ElevatedPlaceWriter>(0));
    }

    // Declared first because the store, the installer and every path below are derived from the
    // temporary home, and members are built in declaration order.
    TemporaryHome home;
    PluginHostCatalog catalog = PluginHostCatalog::bundled();
    // The store is told the program's path; the copy test rewrites that path in a placed copy to
    // make it stale.
    PluginStore store{home.store(), "/usr/bin/quorvel"};
    PluginInstaller installer = installerWith(std::make_shared<PlainPlaceWriter>());
    // References into the catalog's host list, valid because the catalog is declared earlier and
    // lives as long as the fixture.
    const PluginHost& gimp = catalog.hosts()[0];
    const PluginHost& darktable = catalog.hosts()[1];
    // Expected places worked out by hand from the bundled templates, with XDG_CONFIG_HOME pointing
    // into the temporary home.
    QString gimpRoot = home.configHome() + "/GIMP/3.0";
    QString darktableRoot = home.configHome() + "/darktable";
    QString gimpPlace = gimpRoot + "/plug-ins/quorvel/quorvel.py";
    QString luaPlace = darktableRoot + "/lua/quorvel.lua";
    QString luarc = darktableRoot + "/luarc";
};

TEST_F(PluginInstallerTest, InstallLinksIntoTheStoreAndUninstallLeavesNothingOfQuorvels)
{
    // Creating GIMP's root makes GIMP count as present; writing luarc does the same for darktable.
    ASSERT_TRUE(QDir().mkpath(gimpRoot + "/plug-ins"));
    const QByteArray usersLuarc = "-- mine\nrequire \"other\"\n";
    ASSERT_TRUE(writeFile(luarc, usersLuarc));
    // A private mode on the user's luarc lets the test check that adding and removing the line
    // keeps it.
    ASSERT_EQ(::chmod(QFile::encodeName(luarc).constData(), 0600), 0);
    // A snapshot before installing; after uninstall the tree must match it plus darktable's lua
    // folder, which install creates and uninstall leaves.
    QStringList untouched = entriesBelow(home.configHome());
    untouched << "darktable/lua"; // darktable's own script folder, made for the plug-in, stays
    untouched.sort();

    // For each host: present but without the plug-in, installed, seen as installed, and a second
    // install with a fresh status reports no failures.
    for (const PluginHost* host : {&gimp, &darktable}) {
        const PluginHostStatus status = installer.validate(*host);
        EXPECT_TRUE(status.hostInstalled);
        EXPECT_FALSE(status.pluginInstalled);
        EXPECT_TRUE(installer.install(*host, status).empty());
        EXPECT_TRUE(installer.validate(*host).pluginInstalled) << host->displayName.toStdString();
        EXPECT_TRUE(installer.install(*host, installer.validate(*host)).empty())
            << "installing twice changes nothing";
    }
    // In a user place the plug-in is a link into the store, not a copy, and it is executable
    // through its target.
    EXPECT_TRUE(isLink(gimpPlace));
    EXPECT_EQ(QFileInfo(gimpPlace).symLinkTarget(), store.itemPath("gimp/quorvel.py"));
    EXPECT_TRUE(QFileInfo(gimpPlace).isExecutable());
    EXPECT_EQ(QFileInfo(luaPlace).symLinkTarget(), store.itemPath(luaItem));
    // The require line is appended after the user's own lines, ending with a newline.
    EXPECT_EQ(readFile(luarc), usersLuarc + requireLine.toUtf8() + "\n")
        << "one line added, the user's kept";
    EXPECT_EQ(modeOf(luarc), 0600u);

    for (const PluginHost* host : {&gimp, &darktable})
        EXPECT_TRUE(installer.uninstall(*host, installer.validate(*host)).empty());
    // Uninstall removes the links and the registration line but keeps everything that was there
    // before.
    EXPECT_EQ(entriesBelow(home.configHome()), untouched) << "no link, no folder of Quorvel's";
    EXPECT_EQ(readFile(luarc), usersLuarc);
    EXPECT_EQ(modeOf(luarc), 0600u);
    EXPECT_FALSE(installer.validate(darktable).pluginInstalled);
}

TEST_F(PluginInstallerTest, RowRulesFollowTheRootsThatExist)
{
    // Builds a user-scope place at a given root, using the darktable script path and item.
    const auto place = [](const char* root) {
        return PluginPlace{root, "lua/quorvel.lua", luaItem, PluginPlace::Scope::User, {}, {}, {}};
    };
    // A made-up host with two roots, to show how roots that exist and roots that do not combine.
    const PluginHost twoRoots{"Two", {}, {place("$HOME/a"), place("$HOME/b")}};
    const QString a = home.home() + "/a";
    const QString b = home.home() + "/b";
    const auto link = [&](const QString& at, const QString& target) {
        QDir().mkpath(QFileInfo(at).path());
        QFile::link(target, at);
    };
    const struct {
        const char* name;
        const PluginHost& host;
        std::function<void()> setUp;
        bool hostInstalled;
        bool pluginInstalled;
    } cases[] = {
        {"absent", darktable, [] {}, false, false},
        {"GIMP 2.10 only", gimp, [&] { QDir().mkpath(home.configHome() + "/GIMP/2.10/plug-ins"); },
         false, false},
        {"present", darktable, [&] { QDir().mkpath(darktableRoot); }, true, false},
        {"installed", darktable,
         [&] {
             link(luaPlace, store.itemPath(luaItem));
             writeFile(luarc, requireLine.toUtf8());
         },
         true, true},
        {"line missing", darktable, [&] { link(luaPlace, store.itemPath(luaItem)); }, true, false},
        {"dangling link", darktable,
         [&] {
             link(luaPlace, store.itemPath("darktable/gone.lua"));
             writeFile(luarc, requireLine.toUtf8());
         },
         true, false},
        {"the user's own file", darktable,
         [&] {
             writeFile(luaPlace, "print('mine')");
             writeFile(luarc, requireLine.toUtf8());
         },
         true, false},
        {"two roots, one linked", twoRoots,
         [&] {
             link(a + "/lua/quorvel.lua", store.itemPath(luaItem));
             QDir().mkpath(b);
         },
         true, false},
        {"one root of two, linked", twoRoots,
         [&] { link(a + "/lua/quorvel.lua", store.itemPath(luaItem)); }, true, true},
    };
    // Every folder any case may create is removed first, so each case starts from nothing.
    for (const auto& c : cases) {
        for (const QString& folder :
             {home.configHome() + "/darktable", home.configHome() + "/GIMP", a, b})
            QDir(folder).removeRecursively();
        c.setUp();
        const PluginHostStatus status = installer.validate(c.host);
        EXPECT_EQ(status.hostInstalled, c.hostInstalled) << c.name;
        EXPECT_EQ(status.pluginInstalled, c.pluginInstalled) << c.name;
    }
}

TEST_F(PluginInstallerTest, OnlyWhatIsQuorvelsIsReplacedOrRemoved)
{
    // A file outside the store, used as a link target that must not be treated as Quorvel's.
    const QString elsewhere = home.root() + "/elsewhere.lua";
    writeFile(elsewhere, "print('elsewhere')");
    const struct {
        const char* name;
        std::function<void()> setUp;
        bool ours;
    } cases[] = {
        {"a dangling link into the store",
         [&] { QFile::link(store.itemPath("darktable/gone.lua"), luaPlace); }, true},
        {"a link to another store item",
         [&] { QFile::link(store.itemPath("gimp/quorvel.py"), luaPlace); }, true},
        {"an old copy", [&] { writeFile(luaPlace, readFile(store.itemPath(luaItem))); }, true},
        {"the user's own file", [&] { writeFile(luaPlace, "print('mine')"); }, false},
        {"a link elsewhere", [&] { QFile::link(elsewhere, luaPlace); }, false},
        {"a folder", [&] { QDir().mkpath(luaPlace); }, false},
    };
    for (const auto& c : cases) {
        // darktable's root and its lua folder are remade for each case so only the case's own
        // entry differs.
        QDir(darktableRoot).removeRecursively();
        QDir().mkpath(darktableRoot + "/lua");
        c.setUp();
        const QStringList before = entriesBelow(darktableRoot);
        const std::vector<PluginFailure> failures =
            installer.install(darktable, installer.validate(darktable));
        if (c.ours) {
            EXPECT_TRUE(failures.empty()) << c.name;
            EXPECT_TRUE(installer.validate(darktable).pluginInstalled) << c.name << " is repaired";
            EXPECT_TRUE(installer.uninstall(darktable, installer.validate(darktable)).empty())
                << c.name;
            // exists follows links and is false for a dangling one, so isLink is also checked to
            // prove the entry is gone.
            EXPECT_FALSE(QFileInfo::exists(luaPlace) || isLink(luaPlace)) << c.name;
            continue;
        }
        // A place that is not Quorvel's gives exactly one failure naming it, and nothing else is
        // written, not even the luarc line.
        ASSERT_EQ(failures.size(), 1u) << c.name;
        EXPECT_EQ(failures[0].path, luaPlace) << c.name;
        EXPECT_EQ(entriesBelow(darktableRoot), before)
            << c.name << ": left as it was, no line added";
        // Uninstall reports no failure yet leaves a file it does not own.
        EXPECT_TRUE(installer.uninstall(darktable, installer.validate(darktable)).empty())
            << c.name;
        EXPECT_TRUE(QFileInfo::exists(luaPlace)) << c.name << " survives uninstall";
    }
}

TEST_F(PluginInstallerTest, FailuresNameThePlaceAndMakeNothing)
{
    const struct {
        const char* name;
        std::function<void()> afterValidation;
        QString failedPath;
        bool hostStays;
    } cases[] = {
        {"the root removed", [&] { QDir(darktableRoot).removeRecursively(); }, darktableRoot,
         false},
        {"a file where a folder must go",
         [&] { writeFile(darktableRoot + "/lua", "not a folder"); }, darktableRoot + "/lua", true},
    };
    for (const auto& c : cases) {
        QDir(darktableRoot).removeRecursively();
        QDir().mkpath(darktableRoot);
        // The status is taken before the folders change, so install must notice on its own that
        // the status is out of date.
        const PluginHostStatus status = installer.validate(darktable);
        c.afterValidation();
        // A snapshot taken after the change, so any folder install made despite failing would show
        // up.
        const QStringList before = entriesBelow(home.configHome());
        const std::vector<PluginFailure> failures = installer.install(darktable, status);
        ASSERT_EQ(failures.size(), 1u) << c.name;
        EXPECT_EQ(failures[0].path, c.failedPath) << c.name;
        EXPECT_FALSE(failures[0].message.isEmpty()) << c.name;
        EXPECT_EQ(entriesBelow(home.configHome()), before) << c.name << ": nothing made";
        EXPECT_EQ(installer.validate(darktable).hostInstalled, c.hostStays) << c.name;
        EXPECT_FALSE(installer.validate(darktable).pluginInstalled) << c.name;
    }
}

class SystemPlaceTest : public PluginInstallerTest {
protected:
    void SetUp() override
    {
        PluginInstallerTest::SetUp();
        // The folder is made before canonicalFilePath, which gives an empty result for paths that
        // do not exist; the resolved path is what the expected commands contain.
        ASSERT_TRUE(QDir().mkpath(systemRoot));
        systemRoot = QFileInfo(systemRoot).canonicalFilePath();
        // A system-scope place whose folder is plug-ins/quorvel, placed inside the temporary home
        // so the test needs no real system rights.
        host.places.push_back({systemRoot,
                               "plug-ins/quorvel/quorvel.py",
                               "gimp/quorvel.py",
                               PluginPlace::Scope::System,
                               "plug-ins/quorvel",
                               {},
                               {}});
        place = systemRoot + "/plug-ins/quorvel/quorvel.py";
        // The runner is handed over to ServiceUtils while a raw pointer is kept to read its
        // recorded commands; TearDown clears it so later tests never reach this runner.
        auto recording = std::make_unique<RecordingRunner>();
        runner = recording.get();
        ServiceUtils::setPrivilegedRunner(std::move(recording));
    }
    void TearDown() override { ServiceUtils::setPrivilegedRunner(nullptr); }

    // Built from home, which the base fixture has already constructed.
    QString systemRoot = home.root() + "/usr/lib/gimp/3.0";
    PluginHost host{"System GIMP", {}, {}};
    QString place;
    RecordingRunner* runner = nullptr;
};

TEST_F(SystemPlaceTest, APermissionFailureGoesToAdministratorStepsThatCopyAndRename)
{
    // The protected writer fails inside systemRoot, which sends each step to the privileged
    // runner.
    const PluginInstaller protectedInstaller =
        installerWith(std::make_shared<ProtectedTreeWriter>(systemRoot));
    EXPECT_TRUE(protectedInstaller.install(host, protectedInstaller.validate(host)).empty());
    const std::vector<QStringList> commands = runner->commands();
    // Four steps: mkdir -p for each folder level, a cp into a hidden staged name in the target
    // folder, and a mv of that name over the place.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0], (QStringList{"/bin/mkdir", "-p", "--", systemRoot + "/plug-ins"}));
    EXPECT_EQ(commands[1],
              (QStringList{"/bin/mkdir", "-p", "--", systemRoot + "/plug-ins/quorvel"}));
    ASSERT_EQ(commands[2].size(), 7);
    EXPECT_EQ(commands[2].mid(0, 6),
              (QStringList{"/bin/cp", "-f", "-P", "-T", "--", store.itemPath("gimp/quorvel.py")}));
    const QString staged = commands[2][6];
    // The staged copy sits in the place's own folder under a hidden name with a varying suffix, so
    // the following mv renames within that folder.
    EXPECT_TRUE(staged.startsWith(systemRoot + "/plug-ins/quorvel/.quorvel.py.quorvel-"))
        << staged.toStdString();
    EXPECT_EQ(commands[3], (QStringList{"/bin/mv", "-f", "-T", "--", staged, place}));

    // What the administrator steps would have made: Quorvel's copy, so uninstall removes it.
    writeFile(place, readFile(store.itemPath("gimp/quorvel.py")));
    EXPECT_TRUE(protectedInstaller.validate(host).pluginInstalled);
    EXPECT_TRUE(protectedInstaller.uninstall(host, protectedInstaller.validate(host)).empty());
    // Uninstall adds exactly one step, an rm -f of the copied place.
    ASSERT_EQ(runner->commands().size(), 5u);
    EXPECT_EQ(runner->commands()[4], (QStringList{"/bin/rm", "-f", "--", place}));
}

TEST_F(SystemPlaceTest, AWritablePlaceGetsACopyWithoutRightsAndNeverALink)
{
    // When the system place is writable, the plain writer does the work and the privileged runner
    // is never called.
    EXPECT_TRUE(installer.install(host, installer.validate(host)).empty());
    EXPECT_TRUE(runner->commands().empty());
    EXPECT_FALSE(isLink(place));
    EXPECT_EQ(readFile(place), readFile(store.itemPath("gimp/quorvel.py")));
    EXPECT_TRUE(QFileInfo(place).isExecutable());
    EXPECT_TRUE(installer.validate(host).pluginInstalled);

    // Replacing the program path makes the copy differ from the store item, so it no longer counts
    // as installed and a new install overwrites it.
    writeFile(place, readFile(place).replace("/usr/bin/quorvel", "/old/quorvel"));
    EXPECT_FALSE(installer.validate(host).pluginInstalled) << "a copy for another program is stale";
    EXPECT_TRUE(installer.install(host, installer.validate(host)).empty());
    EXPECT_EQ(readFile(place), readFile(store.itemPath("gimp/quorvel.py")));
}

TEST(ElevatedPlaceWriterTest, RightsAreNeverUsedInATreeTheUserCanChange)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving folders other owners needs root";
    testsupport::ScratchDir scratch;
    const QString base = QString::fromStdString(scratch.path().string());
    // Arbitrary ids owning no other files, used as the ordinary user and that user's group.
    constexpr uid_t user = 4242;
    constexpr gid_t group = 4242;
    // Makes a folder under the scratch base, owned by the given user and group with the given
    // mode.
    const auto folder = [&](const char* name, uid_t owner, gid_t ownerGroup, mode_t mode) {
        const QString path = base + "/" + name;
        QDir().mkpath(path);
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, ownerGroup), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    };
    // The base is root's and not writable by others, so only the folders made below decide each
    // answer.
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
    const struct {
        QString folder;
        uid_t uid;
        bool writable;
    } cases[] = {
        {folder("system", 0, 0, 0755), user, false},
        {folder("own", user, group, 0755), user, true},
        {folder("own/missing/deeper", user, group, 0755) + "/not-yet", user, true},
        {folder("everyone", 0, 0, 0777), user, true},
        {folder("sticky", 0, 0, 01777), user, false},
        {folder("sticky/theirs", 0, 0, 0755), user, false},
        {folder("sticky/mine", user, group, 0755), user, true},
        {folder("group", 0, group, 0775), user, true},
        {folder("other-group", 0, 4343, 0775), user, false},
        {folder("own/inner", 0, 0, 0755), user, true},
        {base + "/own", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElevatedPlaceWriter::isUserWritableTree(c.folder, c.uid, {group}), c.writable)
            << c.folder.toStdString();

    ElevatedPlaceWriter writer(user);
    // In such a tree the elevated writer refuses with kUserWritableTree instead of using
    // administrator rights.
    EXPECT_EQ(writer.removeFile(base + "/own/file"), PlaceWriter::kUserWritableTree);
}

} // namespace
