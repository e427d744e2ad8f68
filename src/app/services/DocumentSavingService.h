#pragma once
// Saving the edited photo when the window closes. The saving code implements it and installs it
// on the main window controller.
class DocumentSavingService {
public:
    virtual ~DocumentSavingService() = default;

    // Runs the save prompt for an edited window; it ends in the controller's close, or leaves the
    // window open when the user cancels.
    virtual void closeDocumentWithSaving() = 0;
};
