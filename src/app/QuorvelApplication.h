#pragma once
// The application object: it names the program, installs the interface font and the icon, owns
// the main menu and the document controller, opens the one document at launch, hands the files
// given on the command line to it, and turns the application being hidden and shown again into
// the notifications the main window observes. Closing the window ends it.
#include "app/LaunchArguments.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <memory>

class MainMenu;
class QKDocumentController;

class QuorvelApplication : public QApplication {
    Q_OBJECT
public:
    // The program's entry: makes the application, launches it and runs its event loop.
    static int applicationMain(int argc, char** argv);

    QuorvelApplication(int& argc, char** argv);
    ~QuorvelApplication() override;

    // Opens the document's window and the files to open.
    void finishLaunching();

    MainMenu& mainMenu() const { return *mainMenu_; }
    QKDocumentController& documentController() const { return *documentController_; }

private:
    void postVisibilityNotifications(Qt::ApplicationState state);
    void takeScreenshotWhenSettled(const QString& path);
    // Grabs the window once the files of the launch are open (or the deadline has passed).
    void takeScreenshotOnceOpened(const QString& path, QDeadlineTimer deadline);
    bool isOpeningLaunchFiles() const;

    LaunchArguments launchArguments_;
    std::unique_ptr<MainMenu> mainMenu_;
    std::unique_ptr<QKDocumentController> documentController_;
    Qt::ApplicationState previousState_ = Qt::ApplicationInactive;
};
