// The one-document controller and application delegate.
#include "app/QKDocumentController.h"

#include "app/LaunchArguments.h"
#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/OpenRecentMenu.h"
#include "app/VanteloViewController.h"
#include "app/services/ImageOpeningService.h"
#include "app/services/WelcomeScreenService.h"
#include "export/TLModalWindowController.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

const QString kTerminateAction = QStringLiteral("terminate");

} // namespace

QKDocumentController::QKDocumentController(const AppContext& context)
    : context_(context), recentDocuments_(*context.defaults),
      pluginMode_(LaunchArguments::parse(context.arguments).pluginMode)
{
    // It registers itself as the shared services object before the main menu check, so
    // sharedDocumentController finds it even without a menu.
    DocumentControllerServices::setShared(this);
    if (!context_.mainMenu)
        return;
    // The chain is built anew each time it is asked for, so it follows the document. With one, the
    // chain is its window controller, then the document, then this controller, and asking makes
    // the window controller if it is missing. With none, it is only this controller.
    context_.mainMenu->setTargetChain([this] {
        QList<MenuActionTarget*> chain;
        if (document_) {
            chain.append(document_->vanteloViewController());
            chain.append(document_.get());
        }
        chain.append(this);
        return chain;
    });
    // The Open Recent list works on the main menu, so it is made only when there is one.
    openRecentMenu_ = std::make_unique<OpenRecentMenu>(*context_.mainMenu, recentDocuments_);
}

QKDocumentController::~QKDocumentController()
{
    // The chain's lambda captures this, so it is emptied first; then the recent menu goes, and
    // then the document, which takes its window controller with it.
    if (context_.mainMenu)
        context_.mainMenu->setTargetChain({});
    openRecentMenu_.reset();
    document_.reset();
    // The shared pointer is cleared only while it still points here, so a later registration is
    // left alone.
    if (DocumentControllerServices::shared() == this)
        DocumentControllerServices::setShared(nullptr);
}

QKDocumentController* QKDocumentController::sharedDocumentController()
{
    // Null when no shared services object is set or when it is not of this class.
    return dynamic_cast<QKDocumentController*>(DocumentControllerServices::shared());
}

MainWindowServices* QKDocumentController::currentDocumentController() const
{
    return vanteloViewController();
}

VanteloViewController* QKDocumentController::vanteloViewController() const
{
    return document_ ? document_->vanteloViewController() : nullptr;
}

// ---- Opening

void QKDocumentController::finishLaunching(const QList<QUrl>& files)
{
    // One window shows one photo: of several files only the first opens, as with drops.
    if (files.isEmpty())
        openUntitledDocumentAndDisplay();
    else
        openDocumentWithContentsOfURL(files.first());
}

void QKDocumentController::openDocument()
{
    // Without a document, Open makes and shows the untitled one instead; otherwise the
    // controller's image opening runs, if it has one.
    if (!document_) {
        openUntitledDocumentAndDisplay();
        return;
    }
    if (ImageOpeningService* opening = vanteloViewController()->imageOpening())
        opening->openImage();
}

MyDocument& QKDocumentController::openUntitledDocumentAndDisplay()
{
    // The welcome screen is offered first, with no callback; the document is made and shown
    // whatever it answers.
    showWelcomeScreenIfNeededWithCallback({});
    MyDocument& document = ensureDocument();
    document.showWindows();
    return document;
}

std::unique_ptr<MyDocument>
QKDocumentController::makeUntitledDocumentOfType(const QString& /*typeName*/) const
{
    // Only one document exists at a time: a second request gets null.
    if (document_)
        return nullptr;
    return std::make_unique<MyDocument>(context_);
}

MyDocument& QKDocumentController::ensureDocument()
{
    if (!document_) {
        document_ = makeUntitledDocumentOfType({});
        // The window controller is made right after the document, so showWindows has something to
        // show.
        document_->makeWindowControllers();
    }
    return *document_;
}

MyDocument& QKDocumentController::openDocumentWithContentsOfURL(const QUrl& url)
{
    MyDocument& document = ensureDocument();
    document.showWindows();
    VanteloViewController* controller = document.vanteloViewController();
    // The URL goes to the controller's opening service; without one, the file is only logged and
    // the document is still returned.
    if (ImageOpeningService* opening = controller->imageOpening())
        opening->openWithSavingCurrentImageURL(url);
    else
        qWarning().noquote() << "Quorvel cannot open photos yet; not opened:"
                             << url.toDisplayString();
    return document;
}

// ---- The welcome window

void QKDocumentController::setWelcomeScreen(std::unique_ptr<WelcomeScreenService> welcome)
{
    welcome_ = std::move(welcome);
}

bool QKDocumentController::showWelcomeScreenIfNeededWithCallback(std::function<void()> callback)
{
    // False when no welcome screen service is set; otherwise whatever the service answers.
    return welcome_ && welcome_->showWelcomeScreenIfNeededWithCallback(std::move(callback));
}

// ---- Recent documents

void QKDocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    // In plug-in mode, nothing is added to the recent list.
    if (pluginMode_)
        return;
    recentDocuments_.noteNewRecentDocumentURL(url);
}

// ---- Ending the application

void QKDocumentController::terminate()
{
    // Only an immediate reply ends the application; after Cancel, the closing window asks again by
    // itself.
    if (applicationShouldTerminate() == TerminateReply::Now)
        endApplication();
}

QKDocumentController::TerminateReply QKDocumentController::applicationShouldTerminate()
{
    // Modal windows end their loops on it, so that nothing holds the quit up.
    NotificationCenter::defaultCenter().post(
        TLModalWindowController::kApplicationShouldTerminateNotification);
    VanteloViewController* controller = vanteloViewController();
    // No document, or its window already going: nothing is left to ask about.
    if (!controller || !controller->isWindowLoaded() || controller->isClosing())
        return TerminateReply::Now;
    // With noNeedSaveDocument_ set, the window closes without the save question; otherwise it
    // closes through the saving path.
    if (noNeedSaveDocument_)
        controller->close();
    else
        controller->closeDocumentWithSaving();
    // A window that closes asks to terminate again by itself, and that request ends the
    // application.
    return TerminateReply::Cancel;
}

bool QKDocumentController::commitDataRequest(bool interactionAllowed)
{
    // Without interaction nothing can be asked; the session ends as it will.
    if (!interactionAllowed)
        return true;
    terminate();
    // True only when terminate ended the application at once; false when the window was only asked
    // to close.
    return ended_;
}

void QKDocumentController::decideExitStatus(int status)
{
    // The first status decided is kept; endApplication's 0 applies only when none was set before.
    if (!exitStatus_)
        exitStatus_ = status;
}

void QKDocumentController::endApplication()
{
    // A repeated quit request ends the application only once.
    if (ended_)
        return;
    ended_ = true;
    decideExitStatus(0);
    // An exit hook, when one is set, is used in place of QCoreApplication::exit.
    if (applicationExit_)
        applicationExit_(*exitStatus_);
    else
        QCoreApplication::exit(*exitStatus_);
}

// ---- Menus

bool QKDocumentController::respondsToAction(const QString& action) const
{
    return action == kTerminateAction || action == OpenRecentMenu::kClearAction;
}

bool QKDocumentController::validateUserInterfaceItem(QAction* item)
{
    // Clear Menu is enabled only while the recent list has entries; quitting is always enabled.
    if (MainMenu::actionName(item) == OpenRecentMenu::kClearAction)
        return !recentDocumentURLs().isEmpty();
    return true;
}

void QKDocumentController::performAction(const QString& action, QAction* /*sender*/)
{
    // Quit goes through the same termination question as any other quit request. Clear empties the
    // stored list, and the Open Recent menu shows that when it is rebuilt on its next opening.
    if (action == kTerminateAction)
        terminate();
    else if (action == OpenRecentMenu::kClearAction)
        recentDocuments_.clearRecentDocuments();
}
