#pragma once
// What the Facebook panel asks the sharing pane for (its data source, not owned). All optional:
// the defaults answer nothing. The pane answers only the picture; the preset and like texts serve
// panel operations that the pane never asks for.
#include "kit/DelegatePointer.h"
#include "sharing/SharingImage.h"

#include <QString>

class TLFacebookViewControllerDataSource : public KitDelegate {
public:
    virtual SharingImage imageForFacebookUpload() { return {}; }
    virtual QString presetCodePrefixToPostOnFacebook() { return {}; }
    virtual QString presetCodeToPostOnFacebook() { return {}; }
    virtual QString appLinkToPostOnFacebook() { return {}; }
    virtual QString appLinkNameToPostOnFacebook() { return {}; }
    virtual QString likeMessageOnFacebook() { return {}; }
    virtual QString likeAppLinkOnFacebook() { return {}; }
    virtual QString likeAppLinkNameOnFacebook() { return {}; }
    virtual QString likeImageLinkOnFacebook() { return {}; }
    // The post's actions as the JSON text the service takes.
    virtual QString likeCustomActionsOnFacebook() { return {}; }
};
