#pragma once
// An object that menu items act on. Items name their action (a word such as "printDocument");
// the main menu asks its targets in turn, first the main window controller, then the document,
// then the application, and the first that performs the action validates and performs the item.
// An item that no target performs is disabled.
#include <QString>

class QAction;

class MenuActionTarget {
public:
    virtual ~MenuActionTarget() = default;

    virtual bool respondsToAction(const QString& action) const = 0;
    // Whether the item can be used now; asked only of a target that performs its action.
    virtual bool validateUserInterfaceItem(QAction* item) = 0;
    virtual void performAction(const QString& action, QAction* sender) = 0;
};
