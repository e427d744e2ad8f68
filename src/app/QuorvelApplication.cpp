// Launching the application.
#include "app/QuorvelApplication.h"

#include "app/MainMenu.h"
#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "app/WelcomeScreenGate.h"
#include "app/instance/InstanceRequests.h"
#include "app/instance/LaunchHandover.h"
#include "app/instance/RunningInstance.h"
#include "app/services/ImageOpeningService.h"
#include "kit/ServiceUtils.h"
#include "kit/SkinFont.h"
#include "kit/TLProgress.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingPanels.h"
#include "sharing/http/HttpFormPoster.h"
#include "sharing/mail/MailAttachmentFolder.h"

#include <QDBusConnection>
#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QSessionManager>
#include <QTimer>
#include <QUrl>

namespace {

// How long a screenshot run waits for the window and the start panel to settle, in ms; then how
// often it looks whether the files of the launch are open, and for how long at most.
constexpr int kScreenshotDelay = 1500;
constexpr int kScreenshotPollInterval = 50;
// 120000 ms is two minutes: once that has passed, the window is grabbed whatever its state, so an
// opening that never finishes still ends the run.
constexpr int kScreenshotOpeningLimit = 120000;

// Runs first in the constructor, before anything reads these names. The desktop file name is the
// bundle identifier, which lets the desktop match the window to its launcher entry.
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
    QGuiApplication::setDesktopFileName(Bundle::identifier());
}

} // namespace

// The handover runs before finishLaunching, so a launch taken over by the running instance ends
// with its status and never opens a window.
int QuorvelApplication::applicationMain(int argc, char** argv)
{
    QuorvelApplication application(argc, argv);
    if (const std::optional<int> handedOver = application.handOverToRunningInstance())
        return *handedOver;
    application.finishLaunching();
    // The loop's own status counts only when no close called decideExitStatus; a screenshot run's
    // exit(1), for example, makes it 1.
    const int loopStatus = application.exec();
    // Decided once, by the close that ended the application; nothing later overrides it.
    return application.documentController().exitStatus().value_or(loopStatus);
}

// The document controller is made here, before handOverToRunningInstance, because InstanceRequests
// is handed a reference to it.
QuorvelApplication::QuorvelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    nameApplication();
    setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.svg")));
    SkinFont::install();
    setFont(SkinFont::font(12));
    // The kit's web forms go out through the program's one HTTP stack.
    ServiceUtils::setFormPoster(std::make_unique<HttpFormPoster>());
    // Closing the one main window therefore ends the event loop.
    setQuitOnLastWindowClosed(true);
    // Parsed once here; both the handover and finishLaunching read launchArguments_.
    launchArguments_ = LaunchArguments::parse(arguments());
    registerSharingPanels();
    mainMenu_ = std::make_unique<MainMenu>();
    // The controller is given the main menu, which outlives it because the destructor resets the
    // controller before the menu.
    documentController_ = std::make_unique<QKDocumentController>(
        AppContext{&UserDefaults::standard(), arguments(), mainMenu_.get()});
    documentController_->setWelcomeScreen(
        std::make_unique<WelcomeScreenGate>(UserDefaults::standard()));
    connect(this, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { postVisibilityNotifications(state); });
    followSessionEnd();
}

void QuorvelApplication::followSessionEnd()
{
#ifndef QT_NO_SESSIONMANAGER
    // allowsInteraction() takes the session's turn to interact, so that turn is released once the
    // controller has answered. cancel() then asks the session manager to stop the shutdown.
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool interactionAllowed = manager.allowsInteraction();
        const bool mayEnd = documentController_->commitDataRequest(interactionAllowed);
        if (interactionAllowed)
            manager.release();
        // The save question is up: the session waits for the user's answer.
        if (!mayEnd)
            manager.cancel();
    });
#endif
}

// A RunningInstance is made on every launch. Only when this process claimed it does it go on to
// serve later launches through InstanceRequests.
std::optional<int> QuorvelApplication::handOverToRunningInstance()
{
    runningInstance_ = std::make_unique<RunningInstance>();
    const std::optional<int> handedOver =
        LaunchHandover::run(launchArguments_, QDBusConnection::sessionBus(), *runningInstance_);
    if (runningInstance_->isClaimed())
        instanceRequests_ =
            std::make_unique<InstanceRequests>(*documentController_, *runningInstance_);
    return handedOver;
}

// Torn down in order of dependence: InstanceRequests refers to the controller and the running
// instance, and the controller was given the menu. The settings are synchronized last, after every
// owner that might still write them is gone.
QuorvelApplication::~QuorvelApplication()
{
    instanceRequests_.reset();
    runningInstance_.reset();
    documentController_.reset();
    mainMenu_.reset();
    UserDefaults::standard().synchronize();
}

void QuorvelApplication::finishLaunching()
{
    // Photos handed to the mail client in earlier runs that it has had a day to read.
    MailAttachmentFolder::removeExpiredInBackground();
    QList<QUrl> files;
    for (const QString& file : launchArguments_.files)
        files.append(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    documentController_->finishLaunching(files);
    // Started after the controller's launch, so the window the screenshot grabs already exists.
    if (!launchArguments_.screenshotPath.isEmpty())
        takeScreenshotWhenSettled(launchArguments_.screenshotPath);
}

void QuorvelApplication::postVisibilityNotifications(Qt::ApplicationState state)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Only moves into and out of Hidden post anything; changes between Active and Inactive post
    // nothing. Because previousState_ starts as Inactive, a first Hidden posts the will-hide
    // notification.
    if (state == Qt::ApplicationHidden && previousState_ != Qt::ApplicationHidden)
        center.post(VanteloViewController::kWillHideNotification);
    else if (state != Qt::ApplicationHidden && previousState_ == Qt::ApplicationHidden)
        center.post(VanteloViewController::kDidUnhideNotification);
    previousState_ = state;
}

void QuorvelApplication::takeScreenshotWhenSettled(const QString& path)
{
    QTimer::singleShot(kScreenshotDelay, this, [this, path] {
        takeScreenshotOnceOpened(path, QDeadlineTimer(kScreenshotOpeningLimit));
    });
}

// Without a controller or an opening service this counts as not opening, so the screenshot is
// taken at the first look.
bool QuorvelApplication::isOpeningLaunchFiles() const
{
    const VanteloViewController* controller = documentController_->vanteloViewController();
    const ImageOpeningService* opening = controller ? controller->imageOpening() : nullptr;
    return opening && (opening->isOpening() || TLProgress::isProgressActive(controller->window()));
}

void QuorvelApplication::takeScreenshotOnceOpened(const QString& path, QDeadlineTimer deadline)
{
    // Each poll reschedules itself with the same deadline, so the limit is measured from the first
    // poll and not from each retry.
    if (isOpeningLaunchFiles() && !deadline.hasExpired()) {
        QTimer::singleShot(kScreenshotPollInterval, this,
                           [this, path, deadline] { takeScreenshotOnceOpened(path, deadline); });
        return;
    }
    const VanteloViewController* controller = documentController_->vanteloViewController();
    QWidget* window = controller ? controller->window() : nullptr;
    // A run that was asked for a picture fails when it could not leave one.
    if (window && window->grab().save(path)) {
        // quit() makes exec return 0. exit(1) below makes it return 1.
        quit();
        return;
    }
    qWarning().noquote() << "Quorvel could not save the screenshot to" << path;
    exit(1);
}
