#pragma once
// Saving the edited photo before it goes: when the window closes, and before another photo
// replaces it. The saving code implements it and installs it on the main window controller.
#include <functional>

class DocumentSavingService {
public:
    virtual ~DocumentSavingService() = default;

    // Runs the save prompt for an edited window; it ends in the controller's close, or leaves the
    // window open when the user cancels.
    virtual void closeDocumentWithSaving() = 0;

    // Asks whether to save the edited photo first. "Don't Save" runs continuation on the next
    // turn; "Save" runs it once the save succeeded; "Cancel" drops it.
    virtual void saveDocumentIfUserNeededWithContinueSelector(std::function<void()> continuation) = 0;
};
