// Reading the image host's answer: a web address to tweet, or the message to show instead.
#include "sharing/twitter/TwitterImageHostReply.h"

#include "platform/foundation/Localisation.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TwitterImageHostReplyTest, TakesAWebAddressOrTheHostsFirstMessage)
{
    // This is the generic failure text, expected whenever the reply yields neither a usable
    // address nor a non-blank message.
    const QString failed = tr_key("kStringTwitterImageUploadFailed");
    struct Case {
        const char* reply;
        QString link;
        QString message;
    };
    // An http or https address with a host wins. When the address is unusable, the message comes
    // from the first entry of an errors list, so the ftp row yields Bad. A blank or non-text
    // message, errors that is not a list of objects, a top-level array, an empty body or HTML all
    // fall back to the failure text.
    const std::vector<Case> cases{
        {R"({"id":"1lacuz","url":"https://pic.example/1lacuz"})", "https://pic.example/1lacuz", {}},
        {R"({"url":"http://pic.example/a"})", "http://pic.example/a", {}},
        {R"({"errors":[{"code":401,"message":"Could not authenticate you"},{"message":"second"}]})",
         {},
         "Could not authenticate you"},
        {R"({"url":"ftp://pic.example/a","errors":[{"message":"Bad"}]})", {}, "Bad"},
        {R"({"url":"https://"})", {}, failed},
        {R"({"url":42})", {}, failed},
        {R"({"errors":[{"message":"  "}]})", {}, failed},
        {R"({"errors":[{"message":7}]})", {}, failed},
        {R"({"errors":{"message":"not a list"}})", {}, failed},
        {R"({"errors":["text"]})", {}, failed},
        {R"(["https://pic.example/a"])", {}, failed},
        {"{}", {}, failed},
        {"", {}, failed},
        {"<html>502</html>", {}, failed},
    };
    for (const Case& c : cases) {
        const TwitterImageHostReply reply = TwitterImageHostReply::read(QString::fromUtf8(c.reply));
        EXPECT_EQ(reply.link(), c.link) << c.reply;
        EXPECT_EQ(reply.hasLink(), !c.link.isEmpty()) << c.reply;
        // The message is only checked when no link came back, since rows with a link leave it
        // empty.
        if (!reply.hasLink()) {
            EXPECT_EQ(reply.failureMessage(), c.message) << c.reply;
        }
    }
}

} // namespace
