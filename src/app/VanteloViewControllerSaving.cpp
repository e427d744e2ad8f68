// The main window's side of saving: the commands and buttons that start it (the road itself is
// DocumentSaving's), and what a successful or failed save changes in the window.
#include "app/VanteloViewController.h"

#include "app/MyDocument.h"
#include "app/services/DocumentSavingService.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Localisation.h"

#include <QMessageBox>

void VanteloViewController::saveImage()
{
    if (documentSaving_)
        documentSaving_->saveImage();
}

void VanteloViewController::onOk()
{
    if (documentSaving_)
        documentSaving_->onOk();
}

void VanteloViewController::onCancel()
{
    close();
}

QString VanteloViewController::representedFilePath() const
{
    return currentImageURL_.isLocalFile() ? currentImageURL_.toLocalFile() : QString();
}

void VanteloViewController::imageDidSave(const Picture& result, const QUrl& url, const QString& type)
{
    if (window_)
        window_->setDocumentEdited(false);
    document_.updateChangeCount(MyDocument::ChangeType::Cleared);
    setImage(result);
    addRecentWithURL(url);
    // Only now that the file holds it is the chosen type the photo's type.
    imageUTType_ = type;
}

void VanteloViewController::showSavingAlert(const QString& message, const QString& reason)
{
    showAlertSheet(message, reason, tr_key("Ok"))->setObjectName(QStringLiteral("savingAlert"));
}

void VanteloViewController::showWriteReviewAlert()
{
    // The review request's view comes with the auxiliary windows; until then the window stays
    // as it is rather than disabled under nothing.
}
