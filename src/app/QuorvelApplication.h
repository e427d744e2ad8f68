#pragma once
// The application object: it names the program, installs the interface font and the icon, owns
// the main menu and the document controller, hands the launch over to the Quorvel already running
// in the session when there is one, otherwise opens the one document (or the first file given on
// the command line) and serves later launches, and turns the application being hidden and shown
// again into the notifications the main window observes. Closing the window ends it; the end of
// the desktop session is a quit request.
#include "app/LaunchArguments.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <memory>
#include <optional>

class InstanceRequests;
class MainMenu;
class QKDocumentController;
class RunningInstance;

class QuorvelApplication : public QApplication {
    Q_OBJECT
public:
    // The program's entry: makes the application, launches it and runs its event loop.
    static int applicationMain(int argc, char** argv);

    QuorvelApplication(int& argc, char** argv);
    ~QuorvelApplication() override;

    // Before any window: the status to end with at once when the running Quorvel took the
    // launch over; nothing when this process runs.
    std::optional<int> handOverToRunningInstance();
    // Opens the document's window, or the first file to open.
    void finishLaunching();

    MainMenu& mainMenu() const { return *mainMenu_; }
    QKDocumentController& documentController() const { return *documentController_; }

private:
    void postVisibilityNotifications(Qt::ApplicationState state);
    void followSessionEnd();
    void takeScreenshotWhenSettled(const QString& path);
    // Grabs the window once the files of the launch are open (or the deadline has passed).
    void takeScreenshotOnceOpened(const QString& path, QDeadlineTimer deadline);
    bool isOpeningLaunchFiles() const;

    LaunchArguments launchArguments_;
    std::unique_ptr<MainMenu> mainMenu_;
    std::unique_ptr<QKDocumentController> documentController_;
    std::unique_ptr<RunningInstance> runningInstance_;
    std::unique_ptr<InstanceRequests> instanceRequests_;
    Qt::ApplicationState previousState_ = Qt::ApplicationInactive;
};
