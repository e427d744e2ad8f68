#pragma once
// What the Twitter panel tells the sharing pane (its delegate, not owned). Only the release
// request is required; the rest do nothing unless overridden. Each call names the sending panel.
#include "kit/DelegatePointer.h"

#include <QVariantMap>

class TLTwitterViewController;

class TLTwitterViewControllerDelegate : public KitDelegate {
public:
    // The panel is done: take its view away and release it.
    virtual void tlTwitterViewControllerWantsRelease(TLTwitterViewController* controller) = 0;
    // The photo's image properties, written into the uploaded JPEG.
    virtual QVariantMap sharedImageProperties() { return {}; }
    virtual void tlStartUpladingTwitterViewController(TLTwitterViewController* /*controller*/) {}
    virtual void tlFinishUpladingTwitterViewController(TLTwitterViewController* /*controller*/) {}
    // percent: 0 to 100.
    virtual void
    tlUpladingTwitterViewControllerUploadPercents(TLTwitterViewController* /*controller*/,
                                                  unsigned /*percent*/)
    {
    }
    // The credentials changed (or a sign-in failed): the pane re-evaluates its Upload button.
    virtual void tlTwitterControllerDidChangePassword(TLTwitterViewController* /*controller*/) {}
};
