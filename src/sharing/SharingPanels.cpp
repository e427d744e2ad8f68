// The service panels of the sharing pane. A panel is made with the pane as its delegate and data
// source; add a service with one line:
//     registry.registerPanel(kSharingTypeX, panelFactory<TLXViewController>(constructor
//     arguments));
// and, for a panel that needs a step once its view is in the pane, a third argument.
#include "sharing/SharingPanels.h"

#include "sharing/SharingTypeInfo.h"
#include "sharing/SharingWindowController.h"
#include "sharing/facebook/TLFacebookViewController.h"
#include "sharing/flickr/TLFlickrViewController.h"
#include "sharing/mail/TLMailViewController.h"
#include "sharing/tumblr/TLTumblrViewController.h"
#include "sharing/twitter/TLTwitterViewController.h"

namespace {

// A factory of Panel, made with arguments, whose delegate and data source are the pane.
template <class Panel, class... Arguments>
SharingPanelRegistry::Factory panelFactory(Arguments... arguments)
{
    return [arguments...](SharingWindowController& pane) {
        auto panel = std::make_unique<Panel>(arguments...);
        panel->setDelegate(&pane);
        panel->setDataSource(&pane);
        return std::unique_ptr<SharingServiceProtocol>(std::move(panel));
    };
}

} // namespace

void registerSharingPanels(SharingPanelRegistry& registry)
{
    registry.registerPanel(
        kSharingTypeFacebook,
        panelFactory<TLFacebookViewController>(int(TLFacebookViewController::kUploadPhoto)),
        [](SharingServiceProtocol& panel) { static_cast<TLFacebookViewController&>(panel).run(); });
    registry.registerPanel(kSharingTypeTwitter, panelFactory<TLTwitterViewController>(
                                                    TLTwitterViewController::UploadImage));
    registry.registerPanel(kSharingTypeTumblr, panelFactory<TLTumblrViewController>());
    registry.registerPanel(kSharingTypeFlickr, panelFactory<TLFlickrViewController>());
    registry.registerPanel(kSharingTypeMail, panelFactory<TLMailViewController>());
}
