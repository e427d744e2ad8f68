// The menu item "Install Plug-ins...": usable whatever the window shows (even the start panel),
// it runs the installer window modally over the main window until the installer ends.
#include "OpenWindowFixture.h"

#include "export/TLModalWindowController.h"
#include "export/TLPluginsInstallPane.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

using openwindow::OpenWindowFixture;

class InstallPluginsMenuTest : public OpenWindowFixture {};

TEST_F(InstallPluginsMenuTest, ItemRunsTheInstallerOverTheMainWindow)
{
    launch();
    ASSERT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
    QAction* install = menu->itemWithTag(MainMenu::kInstallPluginsItemTag);
    ASSERT_NE(install, nullptr);
    menu->validateItem(install);
    EXPECT_TRUE(install->isEnabled()) << "the start panel leaves the installer usable";

    bool installerShown = false;
    QWidget* parent = nullptr;
    QObject thisTest; // the check goes with the test when nothing ran it
    QTimer::singleShot(0, &thisTest, [&] {
        waitFor([] { return QApplication::activeModalWidget() != nullptr; });
        const auto* pane = qobject_cast<TLPluginsInstallPane*>(QApplication::activeModalWidget());
        installerShown = pane && pane->isVisible();
        parent = pane ? pane->parentWidget() : nullptr;
        // A quit request ends the installer whatever else fails here.
        NotificationCenter::defaultCenter().post(
            TLModalWindowController::kApplicationShouldTerminateNotification);
    });
    menu->performItem(install);

    EXPECT_TRUE(installerShown) << "the installer was the modal window";
    EXPECT_EQ(parent, window().window());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the installer has ended";
}

} // namespace
