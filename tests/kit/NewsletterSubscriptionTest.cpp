// The newsletter request against a local server: the form as sent, a success reply, a reply of
// the wrong shape, a body that is not JSON and a server that never answers.
#include "kit/NewsletterSubscription.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "support/FakeHttpServer.h"

#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

using FakeServer = testsupport::FakeHttpServer;

// Subscribes through ServiceUtils against the server and waits for the completion.
std::optional<bool> subscribe(FakeServer& server, const QString& email, bool approve)
{
    UserDefaults::standard().setString(NewsletterSubscription::serviceUrlKey, server.address());
    std::optional<bool> result;
    bool onMain = false;
    ServiceUtils::subscribeUserWithEmail(email, approve, [&](bool ok) {
        result = ok;
        onMain = Dispatch::isMainThread();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    UserDefaults::standard().removeObject(NewsletterSubscription::serviceUrlKey);
    EXPECT_TRUE(onMain) << "the completion runs on the main thread";
    return result;
}

TEST(NewsletterSubscriptionTest, SuccessReplyAndTheFormAsSent)
{
    FakeServer server(QByteArray(R"({"status": "success"})"));
    EXPECT_EQ(subscribe(server, "a+b&c=d@example.com", false), true);
    EXPECT_TRUE(server.request.startsWith("POST / HTTP/1.1\r\n")) << "always the root path";
    EXPECT_TRUE(server.request.toLower().contains("content-type: application/x-www-form-urlencoded"));
    EXPECT_TRUE(server.request.endsWith(
        "version=1.1&type=subscribeMac&app=QuorvelAppstore&email=a%2Bb%26c%3Dd%40example.com&&approved=0"))
        << server.request.toStdString();
}

TEST(NewsletterSubscriptionTest, OtherRepliesAreFailures)
{
    for (const QByteArray& body : {QByteArray(R"({"status": "failed"})"), QByteArray(R"(["success"])"),
                                   QByteArray(R"({"status": 1})"), QByteArray("<html>not json</html>"),
                                   QByteArray()}) {
        FakeServer server(body);
        EXPECT_EQ(subscribe(server, "x@example.com", true), false) << body.toStdString();
        EXPECT_TRUE(server.request.endsWith("&&approved=1"));
    }
}

// Sends from a worker, as the application does, while the main thread keeps serving.
std::optional<bool> sendFromWorker(const QUrl& url, std::chrono::milliseconds waitAtMost)
{
    std::optional<bool> result;
    Dispatch::global().async([&] {
        const bool ok = NewsletterSubscription::send(url, "email=x", waitAtMost);
        Dispatch::main().async([&, ok] { result = ok; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    return result;
}

TEST(NewsletterSubscriptionTest, ServerThatNeverAnswersTimesOut)
{
    FakeServer silent(std::nullopt);
    EXPECT_EQ(sendFromWorker(QUrl(silent.address()), 200ms), false);
}

TEST(NewsletterSubscriptionTest, NothingListeningIsAFailure)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
    probe.close();
    EXPECT_EQ(sendFromWorker(url, 2000ms), false);
}

TEST(NewsletterSubscriptionTest, ServiceAddressIsASettingWithAnHttpsDefault)
{
    EXPECT_EQ(NewsletterSubscription::serviceUrl().scheme(), "https");
    EXPECT_EQ(NewsletterSubscription::serviceUrl().path(), "/");
}

} // namespace
