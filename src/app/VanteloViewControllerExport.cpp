// The File > Export commands. A photo manager gets the canvas's full-size result as a JPEG with
// the photo's image properties, written off the GUI thread under the small spinner; an editor
// opens the photo's own file, so an edited photo, or one with no file, is offered to be saved
// first and goes to the editor only once the save succeeded.
//
// An item is enabled only while an application for it is installed, and never in plug-in mode.
#include "app/VanteloViewController.h"

#include "app/services/DocumentSavingService.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Object name set on each export alert, so it can be found among the window's children.
const QString kExportAlertName = QStringLiteral("exportAlert");
// Object name set on the save-before-export question.
const QString kSaveBeforeExportAlertName = QStringLiteral("saveBeforeExportAlert");

} // namespace

// Each menu item is enabled only outside plug-in mode and while at least one of its identifiers is
// installed. Lightroom passes several identifiers, so any installed one enables it.
void VanteloViewController::registerExportMenuActions()
{
    const auto exportAction = [this](QStringList identifiers,
                                     void (VanteloViewController::*command)()) {
        return MenuAction{[this, identifiers] {
                              return !pluginMode_ &&
                                     std::any_of(identifiers.begin(), identifiers.end(),
                                                 &ExportController::isApplicationInstalled);
                          },
                          [this, command](QAction*) { (this->*command)(); }};
    };
    actions_[QStringLiteral("exportToIPhotoItemClick")] = exportAction(
        {ExportController::kIPhotoIdentifier}, &VanteloViewController::exportToIPhotoItemClick);
    actions_[QStringLiteral("exportToApertureItemClick")] = exportAction(
        {ExportController::kApertureIdentifier}, &VanteloViewController::exportToApertureItemClick);
    actions_[QStringLiteral("exportToPhotoshopItemClick")] =
        exportAction({ExportController::kPhotoshopIdentifier},
                     &VanteloViewController::exportToPhotoshopItemClick);
    actions_[QStringLiteral("exportToPhotoshopElementsItemClick")] =
        exportAction({ExportController::kPhotoshopElementsIdentifier},
                     &VanteloViewController::exportToPhotoshopElementsItemClick);
    actions_[QStringLiteral("exportToLightroomClick")] = exportAction(
        ExportController::kLightroomIdentifiers, &VanteloViewController::exportToLightroomClick);
}

// ---- Photo managers

void VanteloViewController::exportToIPhotoItemClick()
{
    // The command passes itself along, so it can be run again as the continuation.
    exportToPhotoManager(&ExportController::exportToIPhoto,
                         &VanteloViewController::exportToIPhotoItemClick);
}

void VanteloViewController::exportToApertureItemClick()
{
    exportToPhotoManager(&ExportController::exportToAperture,
                         &VanteloViewController::exportToApertureItemClick);
}

// A null picture ends the call here. The command is handed over as the continuation for a later
// run.
void VanteloViewController::exportToPhotoManager(PhotoManagerExport exportCall,
                                                 void (VanteloViewController::*command)())
{
    const Picture picture = resultImageOrContinuation([this, command] { (this->*command)(); });
    if (picture.isNull())
        return;
    startSmallProgress();
    QPointer<VanteloViewController> self = this;
    (ExportController(picture, imageProperties_).*
     exportCall)([self](bool /*exported*/, const QString& message) {
        // If the controller is gone when the export ends, the spinner and alert are skipped.
        if (!self)
            return;
        self->stopSmallProgress();
        if (!message.isEmpty())
            self->showAlertSheet(message, QString(), tr_key("Ok"))->setObjectName(kExportAlertName);
    });
}

// ---- Editors

void VanteloViewController::exportToPhotoshopItemClick()
{
    preExportWithAdditionalSelector([this] { exportToPhotoshop(); });
}

void VanteloViewController::exportToPhotoshopElementsItemClick()
{
    preExportWithAdditionalSelector([this] { exportToPhotoshopElements(); });
}

void VanteloViewController::exportToLightroomClick()
{
    preExportWithAdditionalSelector([this] { exportToLightroom(); });
}

// Runs the step at once when no save is needed. Otherwise it asks in a window-modal alert that
// deletes itself on close, with Yes as the default.
void VanteloViewController::preExportWithAdditionalSelector(std::function<void()> exportStep)
{
    if (!needSaveDocument()) {
        exportStep();
        return;
    }
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(),
                                  tr_key("kStringSaveBeforeExportMessageText"),
                                  QMessageBox::NoButton, window_.get());
    alert->setObjectName(kSaveBeforeExportAlertName);
    alert->setInformativeText(tr_key("kStringSaveBeforeExportInformativeText"));
    QPushButton* yes = alert->addButton(tr_key("Yes"), QMessageBox::AcceptRole);
    alert->addButton(tr_key("No"), QMessageBox::RejectRole);
    alert->setDefaultButton(yes);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    const QPointer<QMessageBox> asked = alert;
    connect(alert, &QMessageBox::finished, this,
            [this, asked, yes, exportStep = std::move(exportStep)] {
                // Only a click on Yes means save. Escape or closing the alert counts as No.
                preExportAlertDidEnd(asked && asked->clickedButton() == yes, exportStep);
            });
    alert->open();
}

void VanteloViewController::preExportAlertDidEnd(bool save, std::function<void()> exportStep)
{
    // No: nothing is exported, now or after a later save.
    if (!save)
        return;
    // On the next turn, once the question has gone.
    Dispatch::after(std::chrono::milliseconds(0), this, [this, exportStep = std::move(exportStep)] {
        // Without a saving service, nothing happens.
        if (documentSaving_)
            documentSaving_->saveImageThen(exportStep);
    });
}

void VanteloViewController::exportToPhotoshop()
{
    exportFileToApplication(ExportController::kPhotoshopIdentifier);
}

void VanteloViewController::exportToPhotoshopElements()
{
    exportFileToApplication(ExportController::kPhotoshopElementsIdentifier);
}

// Exports only when an installed Lightroom identifier is found; an empty one does nothing.
void VanteloViewController::exportToLightroom()
{
    const QString newest = ExportController::installedLightroomIdentifier();
    if (!newest.isEmpty())
        exportFileToApplication(newest);
}

// A photo with no file path is not exported. A failed start shows the named export alert.
void VanteloViewController::exportFileToApplication(const QString& bundleIdentifier)
{
    const QString path = representedFilePath();
    if (path.isEmpty())
        return;
    if (!ExportController::exportFile(path, bundleIdentifier))
        showAlertSheet(tr_key("kStringExportEditorNotStarted"), QString(), tr_key("Ok"))
            ->setObjectName(kExportAlertName);
}
