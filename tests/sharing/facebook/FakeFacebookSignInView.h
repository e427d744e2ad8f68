#pragma once
// The Facebook panel's sign-in page in tests: it records the addresses it is asked to load and
// the cookie deletions, and lets the test play the page's part, answering for the dialog with an
// address or ending a load.
#include "sharing/FacebookSignInView.h"

#include <vector>

class FakeFacebookSignInView final : public FacebookSignInView {
public:
    FakeFacebookSignInView(QUrl callbackURL, QWidget* parent)
        : FacebookSignInView(parent), callbackURL(std::move(callbackURL))
    {
    }

    void load(const QUrl& url) override { loads.push_back(url); }
    void deleteAllCookies() override { ++cookieDeletions; }

    // The page reports the dialog's answer (the real page reports only its own address; this one
    // passes any on, so the panel's own check is tested).
    void answer(const QUrl& url) { emit authorizationRedirect(url); }
    void finishLoad(const QUrl& url) { emit loadFinished(url); }

    QUrl callbackURL;
    std::vector<QUrl> loads;
    int cookieDeletions = 0;
};
