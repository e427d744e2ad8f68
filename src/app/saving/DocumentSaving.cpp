// The saving road of the main window (see the header).
#include "app/saving/DocumentSaving.h"

#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "export/SavePanel.h"
#include "export/TLExportOptionsView.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/image/ImageDestination.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// Writes the picture; an empty string on success, else what went wrong.
QString writePicture(const Picture& picture, const QString& path, const QString& type,
                     const QVariantMap& properties)
{
    ImageDestination destination(path, type);
    destination.addImage(picture, properties);
    return destination.finalize() ? QString() : destination.errorString();
}

} // namespace

DocumentSaving::DocumentSaving(VanteloViewController& controller, UserDefaults& defaults)
    : controller_(controller), reviewRequest_(defaults)
{
}

DocumentSaving::~DocumentSaving()
{
    // The panel and the question belong to the window; they must not answer a road that is gone.
    delete savePanel_.data();
    // A QPointer is null once its object is destroyed, and deleting null does nothing, so a panel
    // or question that already went is skipped.
    delete savePrompt_.data();
}

SavePanel* DocumentSaving::savePanel() const
{
    return savePanel_;
}

QMessageBox* DocumentSaving::savePrompt() const
{
    return savePrompt_;
}

// ---- The question

void DocumentSaving::closeDocumentWithSaving()
{
    // An unedited document closes at once, with no question.
    if (!controller_.document().isDocumentEdited()) {
        controller_.close();
        return;
    }
    // The close runs only after the question or a save, so it is dropped if the window is gone by
    // then.
    QPointer<VanteloViewController> controller = &controller_;
    askToSave(
        [controller] {
            if (controller)
                controller->close();
        },
        true);
}

void DocumentSaving::saveDocumentIfUserNeededWithContinueSelector(
    std::function<void()> continuation)
{
    // This is not a close, so the DontSave answer runs the continuation without setting the
    // document controller's flag.
    askToSave(std::move(continuation), false);
}

void DocumentSaving::askToSave(std::function<void()> continuation, bool closing)
{
    // One question at a time: the one showing already decides what happens next.
    if (savePrompt_ || saving_)
        return;
    // The answer can come after this object is destroyed, and the guard then drops it; while a
    // question shows or a save runs, a new continuation is dropped.
    QPointer<DocumentSaving> self = this;
    savePrompt_ =
        SavePrompt::ask(controller_.window(), [self, continuation = std::move(continuation),
                                               closing](SavePrompt::Answer answer) {
            if (self)
                self->alertDidEnd(answer, continuation, closing);
        });
}

void DocumentSaving::alertDidEnd(SavePrompt::Answer answer, std::function<void()> continuation,
                                 bool closing)
{
    switch (answer) {
    case SavePrompt::Answer::DontSave:
        // Termination must not ask again.
        if (closing) {
            // The flag is set only when a shared document controller exists.
            if (QKDocumentController* documents = QKDocumentController::sharedDocumentController())
                documents->setNoNeedSaveDocument(true);
        }
        continuation();
        break;
    case SavePrompt::Answer::Save:
        // The continuation goes to the save road, which runs it only after the save succeeds.
        saveImageThen(std::move(continuation));
        break;
    case SavePrompt::Answer::Cancel:
        // Cancel drops the continuation, so nothing runs and the document stays edited.
        break;
    }
}

// ---- Saving through the panel

void DocumentSaving::saveImage()
{
    if (controller_.isPluginMode()) {
        onOk();
        return;
    }
    // A second Save while the panel shows or a write runs is ignored.
    if (saving_ || savePanel_)
        return;
    showSavePanel();
}

void DocumentSaving::saveImageThen(std::function<void()> afterSaving)
{
    // The plug-in mode's save ends the application; a save under way keeps its own follow-up.
    if (controller_.isPluginMode() || saving_ || savePanel_) {
        // afterSaving is dropped here; a pending save keeps the continuation it already holds.
        saveImage();
        return;
    }
    // Stored before the panel shows; didSave runs it, while a cancelled panel or a failed save
    // clears it.
    additionalSelectorAfterSaving_ = std::move(afterSaving);
    showSavePanel();
}

void DocumentSaving::showSavePanel()
{
    // The options start at the photo's own depth: a 16-bit photo is not cut to 8 bits unless the
    // user chooses it.
    std::unique_ptr<TLExportOptionsView> options =
        TLExportOptionsView::exportOptionsViewWithMetadata(controller_.imageProperties(),
                                                           controller_.imageUTType(),
                                                           controller_.image().bitsPerComponent());
    auto* panel = new SavePanel(controller_.window());
    // The panel deletes itself when it closes, and savePanel_ then turns null, which lets a later
    // Save through.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The unique_ptr gives up the view and the panel takes it; from here view is only a borrowed
    // pointer.
    TLExportOptionsView* view = options.release(); // the panel takes it
    view->addViewToSavePanel(panel);
    // With no file yet, the panel keeps its own starting folder and name.
    const QString represented = controller_.representedFilePath();
    if (!represented.isEmpty()) {
        const QFileInfo file(represented);
        panel->setDirectoryAndName(file.absolutePath(),
                                   SavePanel::fileNameForType(file.fileName(), view->type()));
    }
    // The options view lives with the panel, so savePanelDidEnd gets null if the view is gone, and
    // that counts as no save.
    QPointer<TLExportOptionsView> keptView = view;
    // finished fires for both accept and reject; this object is the context, so the slot stops
    // once it is destroyed.
    connect(panel, &QFileDialog::finished, this, [this, panel, keptView](int result) {
        savePanelDidEnd(result == QDialog::Accepted, panel->chosenPath(), keptView);
    });
    savePanel_ = panel;
    // open() returns at once, and the outcome arrives only through finished.
    panel->open();
}

void DocumentSaving::savePanelDidEnd(bool confirmed, const QString& path,
                                     TLExportOptionsView* options)
{
    if (!confirmed || path.isEmpty() || !options) {
        // Nothing was saved: what waited for a save must not run on a later one.
        additionalSelectorAfterSaving_ = {};
        return;
    }
    // The type and properties are read now and captured by value, so the write needs neither the
    // panel nor its view.
    const QString type = options->type();
    QPointer<DocumentSaving> self = this;
    writeResultImage(path, type, options->imageProperties(),
                     [self, path, type](const Picture& result, const QString& failure) {
                         if (!self)
                             return;
                         if (failure.isEmpty())
                             self->didSave(result, path, type);
                         else
                             self->didFailSaving(failure);
                     });
}

void DocumentSaving::writeResultImage(
    const QString& path, const QString& type, const QVariantMap& properties,
    std::function<void(const Picture& result, const QString& failure)> written)
{
    saving_ = true;
    QPointer<DocumentSaving> self = this;
    // The outer function writes the file in the background; the function it returns carries the
    // outcome back, clears saving_ and reports.
    controller_.continueWithResultImageInBackground(
        [self, path, type, properties, written](const Picture& result) {
            // Only copied values are captured, so the background work touches no member of this
            // object.
            const QString failure = writePicture(result, path, type, properties);
            return std::function<void()>([self, result, failure, written] {
                if (!self)
                    return;
                // saving_ is cleared before written runs, so a continuation started from it can
                // begin a new save.
                self->saving_ = false;
                written(result, failure);
            });
        });
}

void DocumentSaving::didSave(const Picture& result, const QString& path, const QString& type)
{
    controller_.imageDidSave(result, QUrl::fromLocalFile(path), type);
    reviewRequest_.noteSave();
    if (additionalSelectorAfterSaving_) {
        // std::exchange empties the member before the continuation runs, so it runs once and a
        // save it starts has nothing pending; the zero delay runs it after didSave returns.
        Dispatch::after(
            std::chrono::milliseconds(0), this,
            [continuation = std::exchange(additionalSelectorAfterSaving_, {})] { continuation(); });
        return;
    }
    // The review alert is offered only when no continuation followed the save, and only if
    // takeTurn grants it for the network state.
    if (reviewRequest_.takeTurn(ServiceUtils::connectedToNetwork()))
        controller_.showWriteReviewAlert();
}

void DocumentSaving::didFailSaving(const QString& reason)
{
    // Dropped so that a later save that succeeds does not run work meant for this one.
    additionalSelectorAfterSaving_ = {};
    controller_.showSavingAlert(tr_key("VanteloImageCanNotBeSaved"), reason);
}

// ---- Plug-in mode

void DocumentSaving::onOk()
{
    if (saving_)
        return;
    const QString hostFile = controller_.currentImageURL().toLocalFile();
    // With no open photo or no local host file, nothing is written and the failure is shown
    // instead.
    if (!controller_.isPhotoOpen() || hostFile.isEmpty()) {
        didFailSaving(tr_key("kStringNoPictureToSave"));
        return;
    }
    QPointer<DocumentSaving> self = this;
    // The host's file is written over in the photo's own type and properties, with no panel.
    writeResultImage(hostFile, controller_.imageUTType(), controller_.imageProperties(),
                     [self](const Picture& /*result*/, const QString& failure) {
                         if (!self)
                             return;
                         if (failure.isEmpty())
                             self->controller_.closeAfterWritingBack();
                         else
                             self->didFailSaving(failure);
                     });
}
