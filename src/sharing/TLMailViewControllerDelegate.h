#pragma once
// What the Mail panel tells the sharing pane (its delegate, not owned).
#include "kit/DelegatePointer.h"

#include <QVariantMap>

class TLMailViewController;

class TLMailViewControllerDelegate : public KitDelegate {
public:
    // The photo's image properties, written into the attached JPEG.
    virtual QVariantMap sharedImageProperties() = 0;
    // The panel is done: take its view away and release it.
    virtual void tlMailViewControllerWantsRelease(TLMailViewController* controller) = 0;
    // The message is composed and the window left full screen: close the whole sharing dialog.
    virtual void tlMailViewControllerWantsCloseSharingDialog(TLMailViewController* /*controller*/)
    {
    }
};
