#pragma once
// The application's modal loop for one window: runModalForWindow shows the window above every
// other, blocks input to the rest of the application and returns when stopModal() is called (or
// the window is destroyed). Loops nest: stopModal ends the innermost one.
//
//   ModalWindowLoop::runModalForWindow(welcome.window());   // returns after ...
//   ModalWindowLoop::stopModal();                           // ... this, from the window's Continue
//
// GUI thread only.
#include <QPointer>
#include <QWidget>

class ModalWindowLoop {
public:
    ModalWindowLoop() = delete;

    // Shows window application-modal and runs the loop; returns the code given to stopModal.
    static int runModalForWindow(QWidget* window);
    // Ends the innermost loop with the code; nothing when no loop runs.
    static void stopModal(int code = 0);
    // Ends the loop running for window, wherever it is in the stack; nothing when none runs for it
    // (so a late second stop never ends another window's loop).
    static void stopModalForWindow(const QWidget* window, int code = 0);
    // The window of the innermost loop; nullptr when none runs.
    static QWidget* modalWindow();
    static bool isRunning() { return modalWindow() != nullptr; }
};
