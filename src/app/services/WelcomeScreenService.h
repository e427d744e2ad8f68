#pragma once
// The welcome window at start-up and from the Help menu. The document controller asks the gate
// before it makes its first untitled document; the main window's "showWelcomeScreen" command asks
// for the window itself.
#include <functional>

class WelcomeScreenService {
public:
    virtual ~WelcomeScreenService() = default;

    // The start-up gate. Stores "showWelcomeScreenOnStartup" as on when it is absent; while it is
    // on, shows the welcome window modally, hands it the callback (run when the window ends) and
    // returns true once the window has ended; false when the setting is off.
    virtual bool showWelcomeScreenIfNeededWithCallback(std::function<void()> callback) = 0;
    // Shows the welcome window modally whatever the setting, without a callback.
    virtual void showWelcomeScreen() = 0;
};
