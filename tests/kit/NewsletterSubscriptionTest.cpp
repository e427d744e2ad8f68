// The newsletter sign-up through an installed form poster: the form and address as posted, from a
// worker, with the ten-second time-out; which replies count as success; and no poster at all.
#include "kit/NewsletterSubscription.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ScriptedFormPoster.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::ScriptedFormPoster;

// The stored service setting carries a path that the post must drop, as the root-path check below
// shows.
const QString serviceAddress = QStringLiteral("http://127.0.0.1:9/ignored/path");

// result stays empty until the completion runs, and that is what the wait polls. posts is the
// poster's record of each request.
struct Subscription {
    std::optional<bool> result;
    std::vector<ScriptedFormPoster::Post> posts;
};

// Subscribes through ServiceUtils with a poster answering reply installed (none without a poster)
// and waits for the completion.
Subscription subscribe(std::optional<std::optional<QByteArray>> reply, const QString& email,
                       bool approve)
{
    // The service address is read from user defaults, so it is set before subscribing and removed
    // afterwards to leave other tests on the default.
    UserDefaults::standard().setString(NewsletterSubscription::serviceUrlKey, serviceAddress);
    auto poster = reply ? std::make_unique<ScriptedFormPoster>(*reply) : nullptr;
    // A raw pointer is kept because ownership moves into ServiceUtils. It stays usable until
    // setFormPoster(nullptr) below, so the posts are copied out before that call.
    const ScriptedFormPoster* installed = poster.get();
    ServiceUtils::setFormPoster(std::move(poster));
    Subscription subscription;
    bool onMain = false;
    ServiceUtils::subscribeUserWithEmail(email, approve, [&](bool ok) {
        subscription.result = ok;
        onMain = Dispatch::isMainThread();
    });
    // Waits up to ten seconds for the completion, pumping the event loop so that a callback queued
    // to the main thread can run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return subscription.result.has_value(); }, 10000));
    EXPECT_TRUE(onMain) << "the completion runs on the main thread";
    if (installed)
        subscription.posts = installed->posts();
    ServiceUtils::setFormPoster(nullptr);
    UserDefaults::standard().removeObject(NewsletterSubscription::serviceUrlKey);
    return subscription;
}

TEST(NewsletterSubscriptionTest, TheFormGoesToTheRootPathFromAWorker)
{
    // The address holds +, & and =. These must be percent-encoded, or they would split the form
    // into extra fields.
    const auto subscription =
        subscribe(QByteArray(R"({"status": "success"})"), "a+b&c=d@example.com", false);
    EXPECT_EQ(subscription.result, true);
    ASSERT_EQ(subscription.posts.size(), 1u);
    const auto& post = subscription.posts[0];
    EXPECT_EQ(post.url, QUrl("http://127.0.0.1:9/")) << "always the root path";
    // The doubled && before approved is part of the expected body, and approve false posts 0.
    EXPECT_EQ(post.form, "version=1.1&type=subscribeMac&app=QuorvelAppstore&email=a%2Bb%26c%3Dd%"
                         "40example.com&&approved=0");
    EXPECT_EQ(post.timeout, std::chrono::seconds(10));
    // The post itself runs off the main thread, while the completion comes back on it.
    EXPECT_FALSE(post.onMainThread);
}

TEST(NewsletterSubscriptionTest, OnlyTheSuccessObjectIsASubscription)
{
    struct Case {
        const char* name;
        std::optional<std::optional<QByteArray>> reply; // outer nothing: no poster installed
        bool subscribed;
    };
    const std::vector<Case> cases{
        {"success", QByteArray(R"({"status": "success"})"), true},
        {"refused", QByteArray(R"({"status": "failed"})"), false},
        {"an array", QByteArray(R"(["success"])"), false},
        {"a number", QByteArray(R"({"status": 1})"), false},
        {"not JSON", QByteArray("<html>not json</html>"), false},
        {"empty", QByteArray(), false},
        {"the post failed", std::optional<QByteArray>(), false},
        {"no poster installed", std::nullopt, false},
    };
    // Each case installs a fresh poster and clears it afterwards, so no case sees another's posts
    // or replies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto subscription = subscribe(c.reply, "x@example.com", true);
        EXPECT_EQ(subscription.result, c.subscribed);
        // Only cases with an installed poster record a post, and approve true must appear in it as
        // 1.
        if (!subscription.posts.empty()) {
            EXPECT_TRUE(subscription.posts[0].form.endsWith("&&approved=1"));
        }
    }
}

TEST(NewsletterSubscriptionTest, ServiceAddressIsASettingWithAnHttpsDefault)
{
    // With the setting absent, the built-in default address is what gets read.
    EXPECT_EQ(NewsletterSubscription::serviceUrl().scheme(), "https");
    EXPECT_EQ(NewsletterSubscription::serviceUrl().path(), "/");
}

} // namespace
