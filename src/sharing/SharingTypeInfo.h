#pragma once
// The services the sharing pane knows, by sharing type (1 Facebook, 2 Twitter, 3 Tumblr,
// 4 Flickr, 5 Mail), and what stays fixed for each: its button's images, the pane's title, the
// upload progress title, where the Upload button goes, whether it needs the network, and the size
// of the sharing dialog opened for it.
#include "platform/ui/Geometry.h"

#include <QString>

#include <optional>

enum SharingType : int {
    kSharingTypeFacebook = 1,
    kSharingTypeTwitter = 2,
    kSharingTypeTumblr = 3,
    kSharingTypeFlickr = 4,
    kSharingTypeMail = 5,
};

struct SharingTypeInfo {
    int type;
    // The service's name, a localisation key (the service button's accessible name).
    QString name;
    // The service button's images are "<imageBase>_on" and "<imageBase>_off".
    QString imageBase;
    // The pane's title while the panel shows, and whether it is a localisation key.
    QString title;
    bool titleIsLocalised;
    // The localisation key of the upload progress title; empty when the service uploads nothing.
    QString progressTitleKey;
    // The Upload button's x in the pane, when the pane opens for this service.
    std::optional<double> uploadButtonX;
    bool needsNetwork;
    // The in-window dialog the main window opens the pane in for this service (points).
    geo::Size dialogSize;

    QString onImageName() const { return imageBase + QStringLiteral("_on"); }
    QString offImageName() const { return imageBase + QStringLiteral("_off"); }

    static constexpr int kFirstType = kSharingTypeFacebook;
    static constexpr int kLastType = kSharingTypeMail;
    // The service of a type; nullptr outside 1-5.
    static const SharingTypeInfo* forType(int type);
};
