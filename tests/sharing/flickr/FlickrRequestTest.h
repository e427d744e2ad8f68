#pragma once
// The Flickr request tests' fixture: a Flickr fake of its own, a context with the fake's consumer
// and addresses, a request on it with a recorder as delegate, and no proxy in the way.
#include "FlickrRequestRecorder.h"

#include "sharing/RequestTestSupport.h"
#include "sharing/fakes/FlickrFake.h"
#include "sharing/flickr/OFFlickrAPIRequest.h"

#include <memory>

class FlickrRequestTest : public RequestTest {
protected:
    void SetUp() override;

    // Gives the context the access token the fake issues.
    void signIn();
    static QString q(const std::string& text) { return QString::fromStdString(text); }

    testsupport::FlickrFake fake;
    std::shared_ptr<OFFlickrAPIContext> context;
    FlickrRequestRecorder recorder;
    std::unique_ptr<OFFlickrAPIRequest> request;
};
