#pragma once
// Saving the edited photo: the Save command, the plug-in mode's OK that writes the host's file
// back, and the offer to save before the photo goes (when the window closes, and before another
// photo replaces it). The saving code implements it and installs it on the main window
// controller.
#include <functional>

class DocumentSavingService {
public:
    virtual ~DocumentSavingService() = default;

    // Runs the save prompt for an edited window; it ends in the controller's close, or leaves the
    // window open when the user cancels. A window that is not edited closes at once.
    virtual void closeDocumentWithSaving() = 0;

    // Asks whether to save the edited photo first. "Don't Save" runs continuation on the next
    // turn; "Save" runs it once the save succeeded; "Cancel" drops it.
    virtual void
    saveDocumentIfUserNeededWithContinueSelector(std::function<void()> continuation) = 0;

    // The Save command: the save panel, then the edited picture written to the chosen file; in
    // plug-in mode the same as onOk.
    virtual void saveImage() = 0;
    // The Save command with work that waits for it: afterSaving runs on the turn after the save
    // succeeded; a cancelled panel or a failed save drops it. Nothing happens while a save or its
    // panel is already under way.
    virtual void saveImageThen(std::function<void()> afterSaving) = 0;
    // Plug-in mode's OK: writes the edited picture over the host's file, tells the host and ends
    // the application; a failed write is shown and the window stays.
    virtual void onOk() = 0;
    // A save is under way (from its panel until its file is written or has failed).
    virtual bool isSaving() const = 0;
};
