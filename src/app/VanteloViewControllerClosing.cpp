// Closing the main window, which always ends the application: the window asks the document,
// which lets it go at once when it is clean and otherwise offers to save first. In plug-in mode
// the host hears how the editing ended: "app_termination_cancel" when the window closes without
// writing the file back (exit status 1), "app_termination_ok" only once the file was written
// (exit status 0).
#include "app/VanteloViewController.h"

#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/services/DocumentSavingService.h"
#include "export/ExportController.h"
#include "kit/TLWindow.h"
#include "platform/foundation/DistributedNotificationCenter.h"

#include <QApplication>

namespace {

const QString kTerminationCancelNotification = QStringLiteral("app_termination_cancel");
const QString kTerminationOkNotification = QStringLiteral("app_termination_ok");

} // namespace

bool VanteloViewController::windowShouldClose(QWidget* /*window*/)
{
    if (closing_)
        return true;
    // The document decides; when it lets the window go, close() runs meanwhile and the window
    // closes as asked.
    askingToClose_ = true;
    document_.shouldCloseWindowController(*this);
    askingToClose_ = false;
    return closing_;
}

bool VanteloViewController::shouldCloseDocument()
{
    if (!document_.isDocumentEdited() || !documentSaving_)
        return true;
    documentSaving_->closeDocumentWithSaving();
    return false;
}

void VanteloViewController::closeApplication()
{
    closeDocumentWithSaving();
}

void VanteloViewController::closeDocumentWithSaving()
{
    // The import and about windows run modally: they end first, so the save question can show.
    closeModalWindows();
    if (documentSaving_)
        documentSaving_->closeDocumentWithSaving();
    else
        close();
}

void VanteloViewController::close()
{
    // Closing ends the application, whose termination asks for the close again: it runs once.
    if (closing_)
        return;
    clearUndoAdditionalFolder();
    if (pluginMode_)
        DistributedNotificationCenter::post(kTerminationCancelNotification);
    removeImportPhotosFolder();
    closeWindowAndQuit(pluginMode_ ? kPluginCancelExitStatus : 0);
}

void VanteloViewController::closeAfterWritingBack()
{
    if (closing_)
        return;
    clearUndoAdditionalFolder();
    DistributedNotificationCenter::post(kTerminationOkNotification);
    closeWindowAndQuit(0);
}

void VanteloViewController::removeImportPhotosFolder()
{
    // The exported pictures of the photo managers wait there until the window closes.
    ExportController::removeExportFolder();
}

void VanteloViewController::closeWindowAndQuit(int exitStatus)
{
    closing_ = true;
    // The application ends through its termination, with this status; the window closing must
    // not end it first with another.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (window_ && !askingToClose_)
        window_->close();
    QKDocumentController* documents = QKDocumentController::sharedDocumentController();
    if (!documents) {
        QCoreApplication::exit(exitStatus);
        return;
    }
    documents->decideExitStatus(exitStatus);
    documents->terminate();
}
