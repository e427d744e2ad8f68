#pragma once
// The saving road of the main window: the Save command with its panel and export options, the
// plug-in mode's OK that writes the host's file back, and the offer to save before the photo
// goes.
//
// The edited picture comes from the window's result image; it is written on a global queue by
// the image destination (a temporary file beside the target, checked, then renamed over it), so
// a failed save never harms the file that was there. The outcome is applied on the GUI thread:
// a saved photo leaves the window clean, with the saved file as its file and the chosen type as
// its type; a failure is shown with its reason and changes nothing, the window stays edited.
//
// A continuation (closing the window, opening the waiting photo) runs only after a save that
// succeeded; a failed save or a cancelled panel drops it, so no later save can start it.
#include "app/saving/ReviewRequestSchedule.h"
#include "app/saving/SavePrompt.h"
#include "app/services/DocumentSavingService.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class Picture;
class QMessageBox;
class SavePanel;
class TLExportOptionsView;
class UserDefaults;
class VanteloViewController;

class DocumentSaving : public QObject, public DocumentSavingService {
    Q_OBJECT
public:
    DocumentSaving(VanteloViewController& controller, UserDefaults& defaults);
    ~DocumentSaving() override;

    void closeDocumentWithSaving() override;
    void saveDocumentIfUserNeededWithContinueSelector(std::function<void()> continuation) override;
    void saveImage() override;
    void saveImageThen(std::function<void()> afterSaving) override;
    void onOk() override;
    bool isSaving() const override { return saving_; }

    // The panel and the question while they show; null otherwise.
    SavePanel* savePanel() const;
    QMessageBox* savePrompt() const;
    // Work waits for the save under way to succeed.
    bool hasContinuationAfterSaving() const
    {
        return static_cast<bool>(additionalSelectorAfterSaving_);
    }
    const ReviewRequestSchedule& reviewRequest() const { return reviewRequest_; }

private:
    void askToSave(std::function<void()> continuation, bool closing);
    void alertDidEnd(SavePrompt::Answer answer, std::function<void()> continuation, bool closing);
    void showSavePanel();
    void savePanelDidEnd(bool confirmed, const QString& path, TLExportOptionsView* options);
    // Writes the window's result image to path on a global queue, behind the progress sheet;
    // written gets an empty string on success, else the reason of the failure.
    void
    writeResultImage(const QString& path, const QString& type, const QVariantMap& properties,
                     std::function<void(const Picture& result, const QString& failure)> written);
    void didSave(const Picture& result, const QString& path, const QString& type);
    void didFailSaving(const QString& reason);

    VanteloViewController& controller_;
    ReviewRequestSchedule reviewRequest_;
    std::function<void()> additionalSelectorAfterSaving_;
    QPointer<SavePanel> savePanel_;
    QPointer<QMessageBox> savePrompt_;
    bool saving_ = false;
};
