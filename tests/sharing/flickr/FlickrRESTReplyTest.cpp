// Reading the service's REST replies into nested maps, its refusals into errors, and refusing
// what is not a reply.
#include "sharing/flickr/FlickrRESTReply.h"
#include "sharing/flickr/OFFlickrAPIRequestError.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

// The map as compact JSON with sorted keys, so a case reads as its expectation.
std::string json(const QVariantMap& map)
{
    // A nested `QVariantList` becomes a JSON array, which is how repeated elements appear in the
    // expectations below.
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact).toStdString();
}

// The expectations spell out the reading rules. Attributes become string entries and text goes
// under "_text". Text that is only whitespace is dropped, so an empty element is {} and the layout
// whitespace of the login reply vanishes. Text split by a child element is joined ("onethree"),
// and a child element replaces an attribute of the same name.
TEST(FlickrRESTReplyTest, RepliesBecomeNestedMaps)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* map;
    };
    const std::vector<Case> cases{
        {"the login test",
         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n<user "
         "id=\"12@N01\">\n\t<username>ann</username>\n</user>\n</rsp>",
         R"({"stat":"ok","user":{"id":"12@N01","username":{"_text":"ann"}}})"},
        {"an upload", "<rsp stat=\"ok\"><photoid>5123</photoid></rsp>",
         R"({"photoid":{"_text":"5123"},"stat":"ok"})"},
        {"repeated elements gather in a list",
         "<rsp stat=\"ok\"><tags><tag id=\"1\">sea</tag><tag id=\"2\">sand</tag><tag "
         "id=\"3\"/></tags></rsp>",
         R"({"stat":"ok","tags":{"tag":[{"_text":"sea","id":"1"},{"_text":"sand","id":"2"},{"id":"3"}]}})"},
        {"text is kept as written, entities and sections resolved",
         "<rsp stat=\"ok\"><title>  Sea &amp; <![CDATA[<sand>]]> </title><empty>  \n "
         "</empty></rsp>",
         R"({"empty":{},"stat":"ok","title":{"_text":"  Sea & <sand> "}})"},
        {"text around child elements", "<rsp stat=\"ok\"><a>one<b>two</b>three</a></rsp>",
         R"({"a":{"_text":"onethree","b":{"_text":"two"}},"stat":"ok"})"},
        {"a child element outranks an attribute of its name",
         "<rsp stat=\"ok\"><photo title=\"attribute\"><title>element</title></photo></rsp>",
         R"({"photo":{"title":{"_text":"element"}},"stat":"ok"})"},
        {"other encodings",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rsp stat=\"ok\"><n>\xe9t\xe9</n></rsp>",
         "{\"n\":{\"_text\":\"\xc3\xa9t\xc3\xa9\"},\"stat\":\"ok\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        const auto response = FlickrRESTReply::read(c.xml, error);
        // An ASSERT stops the whole test at the first unreadable case and prints the reason the
        // reader gave.
        ASSERT_TRUE(response)
            << error.userInfo().value("NSLocalizedFailureReason").toString().toStdString();
        EXPECT_EQ(json(*response), c.map);
    }
}

// Only a stat="fail" reply carrying an err element becomes a service-domain error, with err's code
// and msg. Everything else, including a fail without err and a reply with no stat, is our domain's
// code 1.
TEST(FlickrRESTReplyTest, RefusalsAndUnreadableRepliesAreErrors)
{
    const QString faulty = OFFlickrAPIRequestError::domain;
    const QString service = OFFlickrAPIRequestError::serviceDomain;
    // Well-formed XML with 300 levels of `<a>` inside `<rsp>`, so only its depth can get it
    // refused.
    const QByteArray deep = QByteArray("<rsp stat=\"ok\">") + QByteArray("<a>").repeated(300) +
                            QByteArray("</a>").repeated(300) + "</rsp>";
    struct Case {
        const char* name;
        QByteArray xml;
        QString domain;
        long code;
        // The service's message, or a piece of the reason an unreadable reply is refused for.
        QString text;
    };
    const std::vector<Case> cases{
        {"the service's refusal",
         "<rsp stat=\"fail\"><err code=\"98\" msg=\"Invalid auth token\" /></rsp>", service, 98,
         "Invalid auth token"},
        {"a refusal without its error", "<rsp stat=\"fail\"></rsp>", faulty, 1,
         "not a service answer"},
        {"no status", "<rsp><user/></rsp>", faulty, 1, "not a service answer"},
        {"another root", "<html><body>Bad gateway</body></html>", faulty, 1, "<html"},
        {"malformed", "<rsp stat=\"ok\"><user></rsp>", faulty, 1, "line 1"},
        {"cut short", "<rsp stat=\"ok\"><user>", faulty, 1, "line 1"},
        {"empty", "", faulty, 1, "line 1"},
        {"not XML", "oauth_problem=signature_invalid", faulty, 1, "line 1"},
        {"a document type with entities",
         "<!DOCTYPE rsp [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><rsp "
         "stat=\"ok\">&b;</rsp>",
         faulty, 1, "document type"},
        {"nesting too deep", deep, faulty, 1, "deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(FlickrRESTReply::read(c.xml, error));
        EXPECT_EQ(error.domain(), c.domain);
        EXPECT_EQ(error.code(), c.code);
        if (c.domain == service) {
            EXPECT_EQ(error.localizedDescription(), c.text);
        } else {
            EXPECT_TRUE(
                error.userInfo().value("NSLocalizedFailureReason").toString().contains(c.text))
                << error.userInfo().value("NSLocalizedFailureReason").toString().toStdString();
        }
    }
}

} // namespace
