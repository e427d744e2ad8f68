#pragma once
// What the Tumblr panel tells the sharing pane (its delegate, not owned). Only the release request
// is required; the rest do nothing unless overridden. Each call names the sending panel.
#include "kit/DelegatePointer.h"

#include <QVariantMap>

class TLTumblrViewController;

class TLTumblrViewControllerDelegate : public KitDelegate {
public:
    // The panel is done: take its view away and release it.
    virtual void tlTumblrViewControllerWantsRelease(TLTumblrViewController* controller) = 0;
    // The photo's image properties, written into the uploaded JPEG.
    virtual QVariantMap sharedImageProperties() { return {}; }
    virtual void tlStartUpladingTumblrViewController(TLTumblrViewController* /*controller*/) {}
    virtual void tlFinishUpladingTumblrViewController(TLTumblrViewController* /*controller*/) {}
    // percent: 0 to 100.
    virtual void
    tlUpladingTumblrViewControllerUploadPercents(TLTumblrViewController* /*controller*/,
                                                 unsigned /*percent*/)
    {
    }
    // Signed in or out (or a sign-in failed): the pane re-evaluates its Upload button.
    virtual void tlTumblrControllerDidChangePassword(TLTumblrViewController* /*controller*/) {}
};
