/*
 * Plays the sharing pane on both the panel's delegate and data-source sides. Every delegate notice
 * except the percent goes through note() into calls in arrival order, while percents are kept
 * apart in percents. count() reports how often one notice came. The data-source calls hand back
 * image and properties as the test last set them, and the wall-post texts are fixed strings.
 */
#pragma once
// The sharing pane's side of the Facebook panel in tests: notes each notice it gets ("start",
// "finish", "changed", "updateControls", "release") and each percent, and hands out the picture,
// the image properties and the wall-post texts it was given.
#include "sharing/TLFacebookViewControllerDataSource.h"
#include "sharing/TLFacebookViewControllerDelegate.h"

#include <algorithm>
#include <string>
#include <vector>

class RecordingFacebookPane : public TLFacebookViewControllerDelegate,
                              public TLFacebookViewControllerDataSource {
public:
    void tlFacebookViewControllerWantsRelease(TLFacebookViewController*) override
    {
        note("release");
    }
    QVariantMap sharedImageProperties() override { return properties; }
    void tlStartUpladingFacebookViewController(TLFacebookViewController*) override
    {
        note("start");
    }
    void tlFinishUpladingFacebookViewController(TLFacebookViewController*) override
    {
        note("finish");
    }
    void tlUpladingFacebookViewControllerUploadPercents(TLFacebookViewController*,
                                                        unsigned percent) override
    {
        percents.push_back(percent);
    }
    void tlFacebookControllerDidChangeAccessToken(TLFacebookViewController*) override
    {
        note("changed");
    }
    void updateControls() override { note("updateControls"); }

    SharingImage imageForFacebookUpload() override { return image; }
    QString presetCodePrefixToPostOnFacebook() override { return QStringLiteral("Code"); }
    QString presetCodeToPostOnFacebook() override { return QStringLiteral("QV-42"); }
    QString appLinkToPostOnFacebook() override
    {
        return QStringLiteral("https://quorvel.example/");
    }
    QString appLinkNameToPostOnFacebook() override { return QStringLiteral("Quorvel"); }
    // The like message holds an "&", a character that has to be escaped if it is sent inside a
    // query value.
    QString likeMessageOnFacebook() override { return QStringLiteral("I like it & more"); }
    QString likeAppLinkOnFacebook() override
    {
        return QStringLiteral("https://quorvel.example/like");
    }
    QString likeAppLinkNameOnFacebook() override { return QStringLiteral("Quorvel"); }
    QString likeImageLinkOnFacebook() override
    {
        return QStringLiteral("https://quorvel.example/i.png");
    }
    QString likeCustomActionsOnFacebook() override
    {
        // Custom actions are handed over as JSON text, one object with a name and a link, not as a
        // parsed value.
        return QStringLiteral(R"({"name":"Get it","link":"https://quorvel.example/"})");
    }

    // Counts exact matches of the recorded name, giving 0 for a notice that never came.
    int count(const std::string& call) const
    {
        return int(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;
    // Every percent as delivered, in order, repeats included.
    std::vector<unsigned> percents;
    SharingImage image;
    QVariantMap properties;

private:
    void note(const std::string& call) { calls.push_back(call); }
};
