// The callback router: which addresses it takes, and that the panel registered last (and still
// alive) receives them.
#include "sharing/CallbackRouter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Receiver : public CallbackReceiver {
public:
    void handleIncomingURL(const QUrl& url) override { urls.append(url); }
    QList<QUrl> urls;
};

const QString callback = "quorvel://callback?state=00ff&oauth_token=t&oauth_verifier=v";

// One receiver is registered for all cases, and its list is cleared per case, so each case's count
// reflects only its own call.
TEST(CallbackRouterTest, TakesOnlyReasonableQuorvelAddresses)
{
    const QString prefix = "quorvel://callback?pad=";
    struct Case {
        const char* name;
        QString address;
        bool taken;
    };
    // In the "8 KB exactly" case the padding is maximumURLLength minus the prefix length, so
    // prefix plus padding is exactly maximumURLLength characters and is accepted. "one byte more"
    // adds a single 'a' and is refused. Other refusals: another scheme, a scheme that merely
    // begins with "quorvel", no scheme, an invalid percent escape, and the empty string.
    const std::vector<Case> cases{
        {"the callback", callback, true},
        {"the scheme in capitals", "QUORVEL://callback?oauth_token=t", true},
        {"8 KB exactly", prefix + QString(CallbackRouter::maximumURLLength - prefix.size(), 'a'),
         true},
        {"one byte more",
         prefix + QString(CallbackRouter::maximumURLLength - prefix.size() + 1, 'a'), false},
        {"another scheme", "https://callback?oauth_token=t", false},
        {"a scheme that starts alike", "quorvelx://callback", false},
        {"no scheme", "callback?oauth_token=t", false},
        {"a broken escape", "quorvel://callback?x=%zz", false},
        {"empty", "", false},
    };
    CallbackRouter router;
    Receiver receiver;
    router.registerReceiver(&receiver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver.urls.clear();
        EXPECT_EQ(router.handleURL(c.address), c.taken);
        EXPECT_EQ(receiver.urls.size(), c.taken ? 1 : 0);
        if (c.taken) {
            // The receiver is given the parsed form of the same address the router was handed.
            EXPECT_EQ(receiver.urls.front(), QUrl(c.address));
        }
    }
}

TEST(CallbackRouterTest, TheLastRegisteredLivingReceiverGetsTheAddress)
{
    CallbackRouter router;
    // With no receiver registered, handleURL reports the address as not taken.
    EXPECT_FALSE(router.handleURL(callback)) << "nobody waits";

    Receiver tumblr, flickr;
    auto departing = std::make_unique<Receiver>();
    router.registerReceiver(&tumblr);
    router.registerReceiver(&flickr);
    ASSERT_TRUE(router.handleURL(callback));
    EXPECT_EQ(flickr.urls, QList<QUrl>{QUrl(callback)});
    EXPECT_TRUE(tumblr.urls.isEmpty());

    // Registering an already registered receiver again moves it behind the second one. The
    // receiver registered after it is destroyed before delivery, so the address reaches the
    // re-registered one.
    router.registerReceiver(&tumblr);
    router.registerReceiver(departing.get());
    departing.reset();
    ASSERT_TRUE(router.handleURL(callback)) << "a destroyed receiver is passed over";
    EXPECT_EQ(tumblr.urls.size(), 1) << "registering again made it the last";

    // Removing the receiver that just got the address leaves the other as the last living one, so
    // its count goes from 1 to 2.
    router.removeReceiver(&tumblr);
    ASSERT_TRUE(router.handleURL(callback));
    EXPECT_EQ(flickr.urls.size(), 2);
    router.removeReceiver(&flickr);
    EXPECT_FALSE(router.handleURL(callback));
    // Three deliveries in all, one for each true result (the calls at 64, 71 and 75); the false
    // calls at 58 and 78 delivered nothing.
    EXPECT_EQ(tumblr.urls.size() + flickr.urls.size(), 3);
}

} // namespace
