#pragma once
// What the Facebook panel tells the sharing pane (its delegate, not owned). Only the release
// request is required; the rest do nothing unless overridden. Each call names the sending panel.
#include "kit/DelegatePointer.h"

#include <QVariantMap>

class TLFacebookViewController;

class TLFacebookViewControllerDelegate : public KitDelegate {
public:
    // The panel is done: take its views away and release it.
    virtual void tlFacebookViewControllerWantsRelease(TLFacebookViewController* controller) = 0;
    // The photo's image properties, written into the uploaded JPEG.
    virtual QVariantMap sharedImageProperties() { return {}; }
    virtual void tlStartUpladingFacebookViewController(TLFacebookViewController* /*controller*/) {}
    virtual void tlFinishUpladingFacebookViewController(TLFacebookViewController* /*controller*/) {}
    // percent: 0 to 100.
    virtual void
    tlUpladingFacebookViewControllerUploadPercents(TLFacebookViewController* /*controller*/,
                                                   unsigned /*percent*/)
    {
    }
    // Signed in or out: the pane re-evaluates its Upload and Log Out buttons.
    virtual void tlFacebookControllerDidChangeAccessToken(TLFacebookViewController* /*controller*/)
    {
    }
    virtual void updateControls() {}
};
