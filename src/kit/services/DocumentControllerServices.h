#pragma once
// The program-wide way to reach the main window controller of the one open document. The
// document controller implements it and installs itself at start-up; until then (and in tests
// that install nothing) there is no current controller.
class MainWindowServices;

class DocumentControllerServices {
public:
    virtual ~DocumentControllerServices() = default;

    // The main window controller of the first open document; nullptr when none is open.
    virtual MainWindowServices* currentDocumentController() const = 0;

    // The installed document controller (not owned); nullptr before one is installed.
    static DocumentControllerServices* shared() { return installed(); }
    static void setShared(DocumentControllerServices* controller) { installed() = controller; }
    // Shortcut: the current main window controller, or nullptr.
    static MainWindowServices* currentMainWindow()
    {
        return installed() != nullptr ? installed()->currentDocumentController() : nullptr;
    }

private:
    static DocumentControllerServices*& installed()
    {
        static DocumentControllerServices* controller = nullptr;
        return controller;
    }
};
