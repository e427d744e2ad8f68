#pragma once
// What the Flickr panel tells the sharing pane (its delegate, not owned). Only the release request
// is required; the rest do nothing unless overridden. Each call names the sending panel.
#include "kit/DelegatePointer.h"

#include <QVariantMap>

class TLFlickrViewController;

class TLFlickrViewControllerDelegate : public KitDelegate {
public:
    // The panel is done: take its view away and release it.
    virtual void tlFlickrViewControllerWantsRelease(TLFlickrViewController* controller) = 0;
    // The photo's image properties, written into the uploaded JPEG.
    virtual QVariantMap sharedImageProperties() { return {}; }
    virtual void tlStartUpladingFlickrViewController(TLFlickrViewController* /*controller*/) {}
    virtual void tlFinishUpladingFlickrViewController(TLFlickrViewController* /*controller*/) {}
    // percent: 0 to 100.
    virtual void
    tlUpladingFlickrViewControllerUploadPercents(TLFlickrViewController* /*controller*/,
                                                 unsigned /*percent*/)
    {
    }
    // Signed in or out (or a sign-in failed): the pane re-evaluates its Upload button.
    virtual void tlFlickrControllerDidChangeAuthToken(TLFlickrViewController* /*controller*/) {}
};
