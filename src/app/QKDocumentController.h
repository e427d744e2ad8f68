#pragma once
// The document controller, which is also the application's delegate: it keeps exactly one
// document, reaches its main window controller for the rest of the program (the kit asks it
// through DocumentControllerServices), keeps the recent documents, hands files to open to the
// one window, and performs the application's own menu items. It installs itself as the shared
// document controller while it lives.
#include "app/AppContext.h"
#include "app/MenuActionTarget.h"
#include "app/RecentDocuments.h"
#include "kit/services/DocumentControllerServices.h"

#include <QList>
#include <QUrl>

#include <memory>

class MyDocument;
class VanteloViewController;

class QKDocumentController : public DocumentControllerServices, public MenuActionTarget {
public:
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

    // The launch: the document is made (a second request returns the same one) and its window
    // shown.
    MyDocument& openUntitledDocumentAndDisplay();
    // Files handed to the application (its launch arguments): each goes to the window, which
    // first offers to save an edited photo.
    void openDocumentWithContentsOfURL(const QUrl& url);

    QList<QUrl> recentDocumentURLs() const { return recentDocuments_.recentDocumentURLs(); }
    // Ignored in plug-in mode: the host's files stay out of the list.
    void noteNewRecentDocumentURL(const QUrl& url);
    RecentDocuments& recentDocuments() { return recentDocuments_; }

    // A request to quit: the window closes (after the save prompt when edited, unless the user
    // already chose not to save), which ends the application.
    void terminate();
    // The user chose "Don't Save" for closing: termination does not ask again.
    bool noNeedSaveDocument() const { return noNeedSaveDocument_; }
    void setNoNeedSaveDocument(bool value) { noNeedSaveDocument_ = value; }

    bool respondsToAction(const QString& action) const override;
    bool validateUserInterfaceItem(QAction* item) override;
    void performAction(const QString& action, QAction* sender) override;

private:
    AppContext context_;
    RecentDocuments recentDocuments_;
    std::unique_ptr<MyDocument> document_;
    bool pluginMode_ = false;
    bool noNeedSaveDocument_ = false;
};
