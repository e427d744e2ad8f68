// The installer window: rows in the host list's order with their texts, colours and titles;
// clicks that install off the main thread and validate the row after; the running-host alert;
// failures shown by place; and a modal loop that ends by Done, by closing, or by a quit request.
#include "export/TLPluginsInstallPane.h"
#include "export/ElevatedPlaceWriter.h"
#include "export/PluginStore.h"
#include "export/PluginTestSupport.h"
#include "export/ProcRunningProcesses.h"
#include "export/TLPluginsInstallRow.h"
#include "kit/TLButton.h"
#include "kit/TLSpinner.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace plugintest;

// One generous deadline for anything the tests wait for, in ms.
constexpr int kDeadline = 20000;

class TLPluginsInstallPaneTest : public ::testing::Test {
protected:
    // Builds the pane's dependencies over the temporary home: the bundled host list, its
    // environment and store, a fixed program path, and the shared alert recorder and defaults;
    // processes default to a FixedRunningProcesses unless a test passes another.
    PluginsInstallerServices services(
        std::shared_ptr<RunningProcesses> processes = std::make_shared<FixedRunningProcesses>())
    {
        PluginsInstallerServices services;
        services.catalog = PluginHostCatalog::bundled();
        services.environment = home.environment();
        services.storeFolder = home.store();
        services.programPath = "/usr/bin/quorvel";
        services.processes = std::move(processes);
        services.alert = alert;
        services.plainWriter = std::make_shared<PlainPlaceWriter>();
        services.elevatedWriter = std::make_shared<ElevatedPlaceWriter>(0);
        services.defaults = &defaults;
        return services;
    }

    // A shown pane over a fresh store, validated.
    std::unique_ptr<TLPluginsInstallPane> shownPane(
        std::shared_ptr<RunningProcesses> processes = std::make_shared<FixedRunningProcesses>())
    {
        auto pane = std::make_unique<TLPluginsInstallPane>(services(std::move(processes)));
        // The store is brought up to date first and must report no failures, so rows are validated
        // against installed payloads.
        EXPECT_TRUE(PluginStore(home.store(), "/usr/bin/quorvel")
                        .checkAndUpdatePlugins(PluginHostCatalog::bundled().payloads())
                        .empty());
        pane->validateAll();
        // Non-modal so the test keeps driving the event loop while the pane is on screen.
        pane->setWindowModality(Qt::NonModal);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        return pane;
    }

    // Clicks a row's button and waits until the row's work has ended.
    static void clickAndWait(TLPluginsInstallRow* row)
    {
        QTest::mouseClick(row->button(), Qt::LeftButton);
        // The click returns before the off-thread work ends, so the wait is on isBusy.
        EXPECT_TRUE(QTest::qWaitFor([row] { return !row->isBusy(); }, kDeadline));
    }

    TemporaryHome home;
    UserDefaults defaults{home.root() + "/settings.ini"};
    // Handed to the pane by services(), so every alert the pane raises lands here.
    std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
    // The host's config folder under the temporary home; whether it exists decides if the row
    // treats the host as present.
    QString darktableRoot = home.configHome() + "/darktable";
};

TEST_F(TLPluginsInstallPaneTest, RowsShowEachHostInListOrderWithItsStatus)
{
    // The home is shared across iterations, so each case builds on the one before: no folder, then
    // the folder, then the link and luarc line.
    const struct {
        const char* state;
        std::function<void()> setUp;
        const char* status;
        QColor colour;
        const char* title;
        bool enabled;
    } cases[] = {
        {"absent", [] {}, "You must install this software first.",
         TLPluginsInstallRow::notInstalledColor(), "Install", false},
        {"present", [&] { QDir().mkpath(darktableRoot); }, "Not Installed",
         TLPluginsInstallRow::notInstalledColor(), "Install", true},
        {"installed",
         [&] {
             // Installed means a link in the host's lua folder to the store's script, plus a luarc
             // line that requires it.
             QDir().mkpath(darktableRoot + "/lua");
             QFile::link(home.store() + "/darktable/quorvel.lua",
                         darktableRoot + "/lua/quorvel.lua");
             writeFile(darktableRoot + "/luarc", "require \"quorvel\"\n");
         },
         "Installed", TLPluginsInstallRow::installedColor(), "Uninstall", true},
    };
    for (const auto& c : cases) {
        c.setUp();
        // A new pane per case, so rows are validated against the state just set up.
        const auto pane = shownPane();
        ASSERT_EQ(pane->rowCount(), 2);
        // GIMP is never set up here, so its row always asks for the software and its button stays
        // disabled.
        EXPECT_EQ(pane->row(0)->displayName(), "GIMP 3");
        EXPECT_EQ(pane->row(0)->statusText(), "You must install this software first.");
        EXPECT_FALSE(pane->row(0)->button()->isEnabled());
        const TLPluginsInstallRow* darktable = pane->row(1);
        EXPECT_EQ(darktable->displayName(), "darktable");
        EXPECT_EQ(darktable->statusText(), c.status) << c.state;
        EXPECT_EQ(darktable->statusColor(), c.colour) << c.state;
        EXPECT_EQ(darktable->button()->title(), c.title) << c.state;
        EXPECT_EQ(darktable->button()->isEnabled(), c.enabled) << c.state;
    }
    EXPECT_EQ(TLPluginsInstallRow::installedColor(), QColor::fromRgbF(0.0f, 0.7f, 0.0f));
    EXPECT_EQ(TLPluginsInstallRow::notInstalledColor(), QColor::fromRgbF(0.97f, 0.87f, 0.66f));
}

TEST_F(TLPluginsInstallPaneTest, AClickWorksOffTheMainThreadAndTheRowIsValidatedAfter)
{
    QDir().mkpath(darktableRoot);
    const auto pane = shownPane();
    TLPluginsInstallRow* row = pane->row(1);

    // Checked straight after the click, before the event loop runs again, to catch the row while
    // it is busy.
    QTest::mouseClick(row->button(), Qt::LeftButton);
    EXPECT_TRUE(row->isBusy());
    EXPECT_TRUE(row->spinner()->isVisible());
    EXPECT_FALSE(row->button()->isEnabled()) << "no second click while the first one works";
    ASSERT_TRUE(QTest::qWaitFor([row] { return !row->isBusy(); }, kDeadline));
    EXPECT_FALSE(row->spinner()->isVisible());
    EXPECT_EQ(row->statusText(), "Installed");
    EXPECT_EQ(row->button()->title(), "Uninstall");
    // Installing made the link; the second click, uninstalling, removes it.
    EXPECT_TRUE(isLink(darktableRoot + "/lua/quorvel.lua"));

    clickAndWait(row);
    EXPECT_EQ(row->statusText(), "Not Installed");
    EXPECT_EQ(row->button()->title(), "Install");
    EXPECT_FALSE(isLink(darktableRoot + "/lua/quorvel.lua"));
    EXPECT_TRUE(alert->alerts.empty());
}

TEST_F(TLPluginsInstallPaneTest, ARunningHostGetsTheAlertAndNothingIsTouched)
{
    QDir().mkpath(darktableRoot);
    // A program that goes by the host's name: a copy of sleep called darktable.
    const QString impostor = home.root() + "/darktable";
    // The copy carries the host's name, so the process list shows a process by that name.
    ASSERT_TRUE(QFile::copy("/bin/sleep", impostor));
    // The execute bit is added so QProcess can start the copy.
    QFile::setPermissions(impostor, QFile::permissions(impostor) | QFile::ExeOwner);
    QProcess running;
    running.start(impostor, {"60"});
    ASSERT_TRUE(running.waitForStarted(kDeadline));
    const auto processes = std::make_shared<ProcRunningProcesses>();
    // Waits until the process list sees the copy, so the click below meets a running host.
    ASSERT_TRUE(QTest::qWaitFor([&] { return processes->isAnyRunning({"darktable"}); }, kDeadline));
    // A snapshot of all entries under the config home, compared after the click to show nothing
    // was made or removed.
    const QStringList before = entriesBelow(home.configHome());

    const auto pane = shownPane(processes);
    QTest::mouseClick(pane->row(1)->button(), Qt::LeftButton);
    // The alert comes within the click itself, and the row never turns busy.
    ASSERT_EQ(alert->alerts.size(), 1u);
    EXPECT_EQ(alert->alerts[0],
              (QStringList{"Installation error.", "Quit darktable to continue."}));
    EXPECT_FALSE(pane->row(1)->isBusy());
    EXPECT_EQ(pane->row(1)->statusText(), "Not Installed");
    EXPECT_EQ(entriesBelow(home.configHome()), before);

    // Killed, then waited for until the host is no longer listed, so the next click runs normally.
    running.kill();
    running.waitForFinished(kDeadline);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !processes->isAnyRunning({"darktable"}); }, kDeadline));
    clickAndWait(pane->row(1));
    EXPECT_EQ(pane->row(1)->statusText(), "Installed") << "once the host has quit, the click works";
}

TEST_F(TLPluginsInstallPaneTest, AFailureIsShownNamingItsPlace)
{
    QDir().mkpath(darktableRoot);
    const auto pane = shownPane();
    // Removed after validation, so the row still offers Install and the click then fails on the
    // missing folder.
    QDir(darktableRoot).removeRecursively();
    clickAndWait(pane->row(1));
    ASSERT_EQ(alert->alerts.size(), 1u);
    EXPECT_EQ(alert->alerts[0][0], "Installation error.");
    // The second alert line is the place, a colon, then the reason.
    EXPECT_EQ(alert->alerts[0][1], darktableRoot + ": The host's folder is gone.");
    EXPECT_EQ(pane->row(1)->statusText(), "You must install this software first.");
    EXPECT_FALSE(QFileInfo::exists(darktableRoot)) << "nothing is made in its place";
}

TEST_F(TLPluginsInstallPaneTest, TheWindowsLoopEndsByDoneByClosingOrByAQuitRequest)
{
    const struct {
        const char* way;
        std::function<void(TLPluginsInstallPane&)> end;
    } cases[] = {
        {"Done",
         [](TLPluginsInstallPane& pane) { QTest::mouseClick(pane.doneButton(), Qt::LeftButton); }},
        {"closing", [](TLPluginsInstallPane& pane) { pane.close(); }},
        {"Escape", [](TLPluginsInstallPane& pane) { QTest::keyClick(&pane, Qt::Key_Escape); }},
        {"a quit request",
         [](TLPluginsInstallPane&) {
             NotificationCenter::defaultCenter().post(
                 TLModalWindowController::kApplicationShouldTerminateNotification);
         }},
    };
    for (const auto& c : cases) {
        // Cleared so each case shows that ending the loop stores the current version.
        defaults.removeObject(TLPluginsInstallPane::kLastCheckedVersionKey);
        TLPluginsInstallPane pane(services());
        bool wasRunning = false;
        // A zero-delay timer fires once the modal loop runs, so it sees the pane modal and
        // visible, then ends it the case's way.
        QTimer::singleShot(0, &pane, [&] {
            wasRunning = pane.isRunningModal() && pane.isVisible();
            c.end(pane);
        });
        bool stuck = false;
        // If the case's way does not end the loop, this stops it and marks the case stuck instead
        // of hanging the test.
        QTimer::singleShot(kDeadline, &pane, [&] {
            stuck = true;
            pane.stopModal();
        });
        // Blocks until the modal loop ends.
        pane.startForWindow(nullptr);
        EXPECT_TRUE(wasRunning) << c.way;
        EXPECT_FALSE(stuck) << c.way;
        EXPECT_FALSE(pane.isRunningModal()) << c.way;
        EXPECT_FALSE(pane.isVisible()) << c.way;
        EXPECT_EQ(defaults.string(TLPluginsInstallPane::kLastCheckedVersionKey),
                  TLPluginsInstallPane::versionForBundle())
            << c.way;
    }
    // The stored version is the short version, a dot, then the bundle version.
    EXPECT_EQ(TLPluginsInstallPane::versionForBundle(),
              Bundle::shortVersion() + "." + Bundle::bundleVersion());
    // Starting the loop brought the store up to date: the GIMP script exists and is executable.
    EXPECT_TRUE(QFileInfo(home.store() + "/gimp/quorvel.py").isExecutable())
        << "the store was brought up to date";
    EXPECT_TRUE(alert->alerts.empty());
}

TEST_F(TLPluginsInstallPaneTest, AStoreThatCannotBeWrittenIsReportedOnceTheWindowShows)
{
    // A plain file at the store's path makes creating the store folder fail.
    writeFile(home.store(), "a file where the store's folder must go");
    TLPluginsInstallPane pane(services());
    QTimer::singleShot(0, &pane, [&] {
        // The wait runs inside the modal loop, because the alert is raised only once the window
        // shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alert->alerts.empty(); }, kDeadline));
        pane.stopModal();
    });
    pane.startForWindow(nullptr);
    ASSERT_EQ(alert->alerts.size(), 1u);
    EXPECT_EQ(alert->alerts[0][0], "Installation error.");
    EXPECT_TRUE(alert->alerts[0][1].startsWith(home.store())) << alert->alerts[0][1].toStdString();
}

} // namespace
