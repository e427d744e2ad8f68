// FlickrRequestTest: the context gets the fake's addresses directly, so no setting is touched.
#include "FlickrRequestTest.h"

using testsupport::FlickrFake;

// The base setup runs first. `request` is declared after `recorder`, so it is destroyed first, and
// its delegate pointer never outlives the recorder.
void FlickrRequestTest::SetUp()
{
    RequestTest::SetUp();
    context = std::make_shared<OFFlickrAPIContext>(q(FlickrFake::consumerKey),
                                                   q(FlickrFake::consumerSecret));
    context->setOAuthEndpoint(urlOf(fake.OAuthURL()));
    context->setRESTAPIEndpoint(urlOf(fake.RESTURL()));
    context->setPhotoUploadEndpoint(urlOf(fake.uploadURL()));
    request = std::make_unique<OFFlickrAPIRequest>(context);
    request->setDelegate(&recorder);
    request->setRequestTimeoutInterval(30);
}

// Changes only the context. No request is sent, and requests made afterwards sign with the access
// secret.
void FlickrRequestTest::signIn()
{
    context->setOAuthToken(q(FlickrFake::accessToken));
    context->setOAuthTokenSecret(q(FlickrFake::accessSecret));
}
