// The main window's side of saving: the commands and buttons that start it (the road itself is
// DocumentSaving's), and what a successful or failed save changes in the window.
#include "app/VanteloViewController.h"

#include "app/MyDocument.h"
#include "app/saving/ReviewRequestOverlay.h"
#include "app/services/DocumentSavingService.h"
#include "canvas/CIZuradEriraView.h"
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

void VanteloViewController::imageDidSave(const Picture& result, const QUrl& url,
                                         const QString& type)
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
    QWidget* content = contentView();
    if (!content || reviewAppViewController_)
        return;
    // The window and the canvas come back when the request is answered.
    setDisabledInteractions(true);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(false);
    QPointer<VanteloViewController> self = this;
    reviewAppViewController_ =
        ReviewRequestOverlay::show(*content, defaults_, this, [self](QWidget* view, bool declined) {
            if (self)
                self->modalViewControllerDidFinish(view, declined);
        });
}
