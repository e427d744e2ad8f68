#pragma once
// The Twitter panel's delegate and data source in tests: it notes what the panel tells it, in
// order ("start", "finish", "changed", "release"; the percents apart), and hands out the picture,
// the image properties and the preset texts a test gives it.
#include "sharing/TLTwitterViewControllerDataSource.h"
#include "sharing/TLTwitterViewControllerDelegate.h"

#include <algorithm>
#include <string>
#include <vector>

class TwitterPanelRecorder : public TLTwitterViewControllerDelegate,
                             public TLTwitterViewControllerDataSource {
public:
    void tlTwitterViewControllerWantsRelease(TLTwitterViewController*) override
    {
        events.push_back("release");
    }
    QVariantMap sharedImageProperties() override { return properties; }
    void tlStartUpladingTwitterViewController(TLTwitterViewController*) override
    {
        events.push_back("start");
    }
    void tlFinishUpladingTwitterViewController(TLTwitterViewController*) override
    {
        events.push_back("finish");
    }
    void tlUpladingTwitterViewControllerUploadPercents(TLTwitterViewController*,
                                                       unsigned percent) override
    {
        percents.push_back(percent);
    }
    void tlTwitterControllerDidChangePassword(TLTwitterViewController*) override
    {
        events.push_back("changed");
    }

    SharingImage imageForTwitPicUpload() override { return image; }
    QString presetCodePrefixToPostOnTwitter() override { return presetPrefix; }
    QString presetCodeToPostOnTwitter() override { return presetCode; }

    int count(const std::string& event) const
    {
        return int(std::count(events.begin(), events.end(), event));
    }
    void clear()
    {
        events.clear();
        percents.clear();
    }

    std::vector<std::string> events;
    std::vector<unsigned> percents;
    SharingImage image;
    QVariantMap properties;
    QString presetPrefix;
    QString presetCode;
};
