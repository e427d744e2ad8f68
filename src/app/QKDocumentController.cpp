// The one-document controller and application delegate.
#include "app/QKDocumentController.h"

#include "app/LaunchArguments.h"
#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/VanteloViewController.h"
#include "app/services/ImageOpeningService.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

const QString kQuitAction = QStringLiteral("closeApplication");

} // namespace

QKDocumentController::QKDocumentController(const AppContext& context)
    : context_(context),
      recentDocuments_(*context.defaults),
      pluginMode_(LaunchArguments::parse(context.arguments).pluginMode)
{
    DocumentControllerServices::setShared(this);
    if (context_.mainMenu) {
        context_.mainMenu->setTargetChain([this] {
            QList<MenuActionTarget*> chain;
            if (document_) {
                chain.append(document_->vanteloViewController());
                chain.append(document_.get());
            }
            chain.append(this);
            return chain;
        });
    }
}

QKDocumentController::~QKDocumentController()
{
    if (context_.mainMenu)
        context_.mainMenu->setTargetChain({});
    document_.reset();
    if (DocumentControllerServices::shared() == this)
        DocumentControllerServices::setShared(nullptr);
}

QKDocumentController* QKDocumentController::sharedDocumentController()
{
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

MyDocument& QKDocumentController::openUntitledDocumentAndDisplay()
{
    if (!document_) {
        document_ = std::make_unique<MyDocument>(context_);
        document_->makeWindowControllers();
    }
    document_->showWindows();
    return *document_;
}

void QKDocumentController::openDocumentWithContentsOfURL(const QUrl& url)
{
    VanteloViewController* controller = openUntitledDocumentAndDisplay().vanteloViewController();
    if (ImageOpeningService* opening = controller->imageOpening()) {
        opening->openWithSavingCurrentImageURL(url);
        return;
    }
    qWarning().noquote() << "Quorvel cannot open photos yet; not opened:" << url.toDisplayString();
}

void QKDocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    if (pluginMode_)
        return;
    recentDocuments_.noteNewRecentDocumentURL(url);
}

void QKDocumentController::terminate()
{
    VanteloViewController* controller = vanteloViewController();
    if (!controller || !controller->isWindowLoaded())
        QCoreApplication::quit();
    else if (noNeedSaveDocument_)
        controller->close();
    else
        document_->shouldCloseWindowController(*controller);
}

bool QKDocumentController::respondsToAction(const QString& action) const
{
    return action == kQuitAction;
}

bool QKDocumentController::validateUserInterfaceItem(QAction* /*item*/)
{
    return true;
}

void QKDocumentController::performAction(const QString& action, QAction* /*sender*/)
{
    if (action == kQuitAction)
        terminate();
}
