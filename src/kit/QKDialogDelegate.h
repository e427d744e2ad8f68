#pragma once
// What an in-window dialog tells its owner. Both callbacks are optional: a delegate that does not
// override one simply ignores that button.
#include "kit/DelegatePointer.h"

class QKDialog;

class QKDialogDelegate : public KitDelegate {
public:
    // Cancel or the close cross was clicked (or Escape pressed).
    virtual void destructiveButtonClickInDialog(QKDialog* /*dialog*/) {}
    // OK or Done was clicked (or Return pressed).
    virtual void okButtonClickInDialog(QKDialog* /*dialog*/) {}
};
