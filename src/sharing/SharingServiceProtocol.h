#pragma once
// What every service panel of the sharing pane (Facebook, Twitter, Tumblr, Flickr, Mail) answers.
// The pane holds one panel at a time, puts the panel's view into its own view and talks to the
// panel only through this interface; the panel talks back through its service's delegate and
// data-source interfaces, which the pane implements.
//
// A panel's view has the size the panel gives it; viewFrameOrigin() is where its bottom-left
// corner goes in the pane's coordinates (y-up; the part of the pane that shows in the sharing
// dialog begins at (77, 100)). The pane raises that frame by 78 points and makes it 50 points
// lower (Qt keeps a widget's top edge, so the view's lowest 50 points are cut off) before it adds
// the view, then removes the view again before it releases the panel. The panel owns its view
// and deletes it when it goes.
//
// A panel asks for its release through its delegate (tl...ViewControllerWantsRelease); the pane
// deletes it on a later turn of the event loop, so the request may come from inside any of the
// panel's own calls. A panel that fails before it starts an upload (a refused sign-in, an empty
// field) sends its change notice, so the pane gives the Upload button back.
#include "platform/ui/Geometry.h"

class QWidget;

class SharingServiceProtocol {
public:
    // Where a panel's view goes unless the panel says otherwise: it then shows 20 points from the
    // dialog's left edge, 90 points above its bottom edge.
    static constexpr geo::Point kDefaultViewFrameOrigin{97.0, 112.0};

    virtual ~SharingServiceProtocol() = default;

    // The panel's view, made on first use.
    virtual QWidget* view() = 0;
    virtual geo::Point viewFrameOrigin() const { return kDefaultViewFrameOrigin; }
    // Stops the request in flight; the panel then stays silent about it.
    virtual void cancelRequest() = 0;
    // The panel is done: it answers with its release request.
    virtual void quitController() = 0;
    // The pane's Upload button: sign in, upload or send.
    virtual void performOperation() = 0;
    // Whether the Upload button may be pressed now.
    virtual bool canUpload() = 0;

    // Signing out of the service. Only a panel that answers respondsToLogOut() is sent logOut.
    virtual bool respondsToLogOut() const { return false; }
    virtual void logOut() {}
};
