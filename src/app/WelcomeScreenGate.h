#pragma once
// The welcome window's gate: the WelcomeScreenService the document controller and the main
// window's menu use. Each showing makes a new window controller and runs its window in the
// application's modal loop; a request while a welcome window is up is ignored.
#include "app/services/WelcomeScreenService.h"

class UserDefaults;

class WelcomeScreenGate : public WelcomeScreenService {
public:
    explicit WelcomeScreenGate(UserDefaults& defaults) : defaults_(defaults) {}

    bool showWelcomeScreenIfNeededWithCallback(std::function<void()> callback) override;
    void showWelcomeScreen() override;

    bool isShowing() const { return showing_; }

private:
    void runWelcomeWindow(std::function<void()> callback);

    UserDefaults& defaults_;
    bool showing_ = false;
};
