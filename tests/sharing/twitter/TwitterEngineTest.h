#pragma once
// The engine tests' fixture: a Twitter fake of its own, the OAuth address pointed at it, an engine
// with the fake's consumer credentials and a recorder as its delegate, and no proxy in the way.
#include "EngineRecorder.h"
#include "StdText.h"

#include "sharing/RequestTestSupport.h"
#include "sharing/fakes/TwitterFake.h"
#include "sharing/twitter/BXTwitterEngine.h"

#include <memory>

class TwitterEngineTest : public RequestTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the engine the token the fake issues.
    void signIn();
    // The one request the fake recorded for path; fails the test when there is not exactly one.
    testsupport::RecordedRequest onlyRequestFor(const std::string& path) const;

    testsupport::TwitterFake fake;
    EngineRecorder recorder;
    std::unique_ptr<BXTwitterEngine> engine;
};
