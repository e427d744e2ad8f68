// WelcomeScreenGate: the setting is checked here, the window and its page order are the welcome
// window controller's.
#include "app/WelcomeScreenGate.h"

#include "export/TLWelcomeScreenWindowController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ModalWindowLoop.h"

// Returns true only when a welcome window was run. On the first launch the setting has no stored
// value, so it is written as true and saved at once; after that the window shows unless the user
// has stored false.
bool WelcomeScreenGate::showWelcomeScreenIfNeededWithCallback(std::function<void()> callback)
{
    const QString key = TLWelcomeScreenWindowController::kShowWelcomeScreenOnStartupKey;
    if (!defaults_.hasStoredValue(key)) {
        defaults_.setBool(key, true);
        defaults_.synchronize();
    }
    // A request made while a welcome window is already up returns false without touching the
    // callback.
    if (!defaults_.boolValue(key) || showing_)
        return false;
    runWelcomeWindow(std::move(callback));
    return true;
}

void WelcomeScreenGate::showWelcomeScreen()
{
    if (!showing_)
        runWelcomeWindow({});
}

void WelcomeScreenGate::runWelcomeWindow(std::function<void()> callback)
{
    // showing_ stays true until runModalForWindow returns, so requests from the menu or the
    // document controller during that time are ignored. The window controller is a local and is
    // destroyed when this method ends.
    showing_ = true;
    TLWelcomeScreenWindowController welcome(defaults_);
    welcome.setCallback(std::move(callback));
    ModalWindowLoop::runModalForWindow(welcome.window());
    showing_ = false;
}
