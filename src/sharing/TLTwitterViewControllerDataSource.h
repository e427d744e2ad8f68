#pragma once
// What the Twitter panel asks the sharing pane for (its data source, not owned). All optional:
// the defaults answer nothing. The pane answers the picture and the tweet text; the preset texts
// serve a panel operation that the pane never asks for.
#include "kit/DelegatePointer.h"
#include "sharing/SharingImage.h"

#include <QString>

class TLTwitterViewControllerDataSource : public KitDelegate {
public:
    virtual SharingImage imageForTwitPicUpload() { return {}; }
    virtual QString textToTwit() { return {}; }
    virtual QString presetCodePrefixToPostOnTwitter() { return {}; }
    virtual QString presetCodeToPostOnTwitter() { return {}; }
};
