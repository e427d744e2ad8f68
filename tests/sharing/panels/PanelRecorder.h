/*
 * Serves as delegate and data source of both panels at once. The image field answers both upload
 * requests, properties answers the image-properties request, and each notice becomes the same word
 * whichever panel sent it, so shared helpers read events alike for both. The Flickr token change
 * and the Tumblr password change both count as "changed". Events and percents only grow here;
 * tests clear events themselves before a run they want to read alone.
 */
#pragma once
// The sharing pane as the Tumblr and Flickr panels see it in their tests: it hands out a picture
// and image properties, and writes down what the panel tells it, one word per notice ("start",
// "finish", "changed", "release") and every upload percent.
#include "sharing/TLFlickrViewControllerDataSource.h"
#include "sharing/TLFlickrViewControllerDelegate.h"
#include "sharing/TLTumblrViewControllerDataSource.h"
#include "sharing/TLTumblrViewControllerDelegate.h"

#include <string>
#include <vector>

namespace sharingtest {

class PanelRecorder : public TLTumblrViewControllerDelegate,
                      public TLTumblrViewControllerDataSource,
                      public TLFlickrViewControllerDelegate,
                      public TLFlickrViewControllerDataSource {
public:
    SharingImage image;
    QVariantMap properties;
    // Notice words in the order they came; upload helpers wait on the count of "finish".
    std::vector<std::string> events;
    // Every percent reported, in order. It is never cleared here, so it spans all uploads of a
    // test.
    std::vector<unsigned> percents;

    int count(const std::string& event) const;

    QVariantMap sharedImageProperties() override { return properties; }
    SharingImage imageForTumblrUpload() override { return image; }
    SharingImage imageForFlickrUpload() override { return image; }

    void tlTumblrViewControllerWantsRelease(TLTumblrViewController*) override
    {
        events.push_back("release");
    }
    void tlStartUpladingTumblrViewController(TLTumblrViewController*) override
    {
        events.push_back("start");
    }
    void tlFinishUpladingTumblrViewController(TLTumblrViewController*) override
    {
        events.push_back("finish");
    }
    void tlUpladingTumblrViewControllerUploadPercents(TLTumblrViewController*,
                                                      unsigned percent) override
    {
        percents.push_back(percent);
    }
    // Recorded as "changed", like the Flickr token change, so sign-in waits read the same word.
    void tlTumblrControllerDidChangePassword(TLTumblrViewController*) override
    {
        events.push_back("changed");
    }

    void tlFlickrViewControllerWantsRelease(TLFlickrViewController*) override
    {
        events.push_back("release");
    }
    void tlStartUpladingFlickrViewController(TLFlickrViewController*) override
    {
        events.push_back("start");
    }
    void tlFinishUpladingFlickrViewController(TLFlickrViewController*) override
    {
        events.push_back("finish");
    }
    void tlUpladingFlickrViewControllerUploadPercents(TLFlickrViewController*,
                                                      unsigned percent) override
    {
        percents.push_back(percent);
    }
    void tlFlickrControllerDidChangeAuthToken(TLFlickrViewController*) override
    {
        events.push_back("changed");
    }
};

} // namespace sharingtest
