#pragma once
// The document controller, which is also the application's delegate: it keeps exactly one
// document, reaches its main window controller for the rest of the program (the kit asks it
// through DocumentControllerServices), keeps the recent documents, hands files to open to the
// one window, runs the welcome gate before the first untitled document, and decides how the
// application ends. It installs itself as the shared document controller while it lives.
//
// Quitting: every request (the Quit command, the window's own close, the end of the desktop
// session) asks applicationShouldTerminate(), which posts "TLApplicationShouldTerminate" and then
// either lets the application end now (no document open, or the window already closing) or starts
// closing the window, which offers to save an edited photo and, once it closes, asks again. The
// window's close begins once, so later requests end the application at once, with no second
// question. The exit status is decided once, by the first close that sets it.
#include "app/AppContext.h"
#include "app/MenuActionTarget.h"
#include "app/RecentDocuments.h"
#include "kit/services/DocumentControllerServices.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class MyDocument;
class OpenRecentMenu;
class VanteloViewController;
class WelcomeScreenService;

class QKDocumentController : public DocumentControllerServices, public MenuActionTarget {
public:
    enum class TerminateReply { Now, Cancel };

    explicit QKDocumentController(const AppContext& context);
    ~QKDocumentController() override;
    QKDocumentController(const QKDocumentController&) = delete;
    QKDocumentController& operator=(const QKDocumentController&) = delete;

    // The installed document controller, when it is this class (it is in the application).
    static QKDocumentController* sharedDocumentController();

    // The main window controller of the open document; nullptr when none is open.
    MainWindowServices* currentDocumentController() const override;
    VanteloViewController* vanteloViewController() const;
    MyDocument* document() const { return document_.get(); }

    // ---- Opening
    // The launch: without files the untitled document (after the welcome gate); with files the
    // first one opens, with no welcome window (as a host application's launch needs).
    void finishLaunching(const QList<QUrl>& files);
    // The Open command: the open panel when a document exists, else the untitled document.
    void openDocument();
    // The untitled request: the welcome gate first, then the one document, made on the first
    // request and returned by every later one, with its window shown.
    MyDocument& openUntitledDocumentAndDisplay();
    // A new document when none is open; nullptr while one is.
    std::unique_ptr<MyDocument> makeUntitledDocumentOfType(const QString& typeName) const;
    // A file to open (command line, another launch, recent documents): the one document's window
    // takes it, after offering to save an edited photo. The document is made when needed.
    MyDocument& openDocumentWithContentsOfURL(const QUrl& url);
    // Always false: the window controller asks about unsaved work itself.
    bool hasEditedDocuments() const { return false; }

    // ---- The welcome window
    // The gate the untitled request runs; none (the default) means no welcome window.
    void setWelcomeScreen(std::unique_ptr<WelcomeScreenService> welcome);
    WelcomeScreenService* welcomeScreen() const { return welcome_.get(); }
    // Shows the welcome window when the setting asks for it; true once it has ended.
    bool showWelcomeScreenIfNeededWithCallback(std::function<void()> callback);

    // ---- Recent documents
    QList<QUrl> recentDocumentURLs() const { return recentDocuments_.recentDocumentURLs(); }
    // Ignored in plug-in mode: the host's files stay out of the list.
    void noteNewRecentDocumentURL(const QUrl& url);
    RecentDocuments& recentDocuments() { return recentDocuments_; }

    // ---- Ending the application
    // A request to quit (see the header's opening comment).
    void terminate();
    TerminateReply applicationShouldTerminate();
    // The desktop session is ending: with interaction allowed it is a quit request; false when
    // the session must wait (the save question is up).
    bool commitDataRequest(bool interactionAllowed);
    // The first status given is the one the application ends with.
    void decideExitStatus(int status);
    std::optional<int> exitStatus() const { return exitStatus_; }
    // How the application is ended; QCoreApplication::exit by default. Called once.
    void setApplicationExit(std::function<void(int)> exit) { applicationExit_ = std::move(exit); }
    // The user chose "Don't Save" for closing: termination does not ask again.
    bool noNeedSaveDocument() const { return noNeedSaveDocument_; }
    void setNoNeedSaveDocument(bool value) { noNeedSaveDocument_ = value; }

    bool respondsToAction(const QString& action) const override;
    bool validateUserInterfaceItem(QAction* item) override;
    void performAction(const QString& action, QAction* sender) override;

private:
    MyDocument& ensureDocument();
    void endApplication();

    AppContext context_;
    RecentDocuments recentDocuments_;
    std::unique_ptr<MyDocument> document_;
    std::unique_ptr<WelcomeScreenService> welcome_;
    std::unique_ptr<OpenRecentMenu> openRecentMenu_;
    std::function<void(int)> applicationExit_;
    std::optional<int> exitStatus_;
    bool pluginMode_ = false;
    bool noNeedSaveDocument_ = false;
    bool ended_ = false;
};
