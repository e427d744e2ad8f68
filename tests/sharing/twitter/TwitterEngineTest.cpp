// TwitterEngineTest: the OAuth address is a setting, restored after each test.
#include "TwitterEngineTest.h"

#include "platform/foundation/UserDefaults.h"
#include "sharing/twitter/TwitterServiceSettings.h"

using testsupport::TwitterFake;

void TwitterEngineTest::SetUp()
{
    RequestTest::SetUp();
    // The engine is created after the OAuth address is stored in the settings; TearDown removes
    // that setting again, so later tests start without it.
    UserDefaults::standard().setString(TwitterServiceSettings::OAuthKey, q(fake.OAuthURL()));
    engine = BXTwitterEngine::twitterEngineWithDelegate(&recorder);
    engine->setAPIDomain(q(fake.APIDomain()));
    engine->setSearchDomain(q(fake.searchDomain()));
    // No access token is set here; tests stay signed out until they call signIn.
    engine->setConsumerKey(q(TwitterFake::consumerKey), q(TwitterFake::consumerSecret));
}

void TwitterEngineTest::TearDown()
{
    // The engine is released before the OAuth setting written for it is removed.
    engine.reset();
    UserDefaults::standard().removeObject(TwitterServiceSettings::OAuthKey);
}

void TwitterEngineTest::signIn()
{
    engine->setAccessToken(OAToken(q(TwitterFake::issuedToken), q(TwitterFake::issuedSecret)));
}

testsupport::RecordedRequest TwitterEngineTest::onlyRequestFor(const std::string& path) const
{
    std::vector<testsupport::RecordedRequest> found;
    for (const auto& request : fake.requests()) {
        if (request.path() == path)
            found.push_back(request);
    }
    // All matches are counted instead of stopping at the first, so a duplicate request also fails;
    // the path names the failing one.
    EXPECT_EQ(found.size(), 1u) << path;
    // With no match an empty RecordedRequest is returned, so the caller goes on after the failed
    // expectation rather than reading from an empty vector.
    return found.empty() ? testsupport::RecordedRequest() : found.front();
}
