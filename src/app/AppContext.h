#pragma once
// What the document controller, the document and the main window are made with: the settings,
// the launch arguments and the main menu. The application passes its own; tests pass theirs.
#include <QStringList>

class MainMenu;
class UserDefaults;

struct AppContext {
    UserDefaults* defaults = nullptr; // required
    QStringList arguments;            // the process arguments, program name first
    MainMenu* mainMenu = nullptr;     // none in tests that do not need menus
};
