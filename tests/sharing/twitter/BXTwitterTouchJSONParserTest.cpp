// The reply parser on its own: JSON bodies, the terse short answers, unreadable bodies, and the
// delivery options, read from what a recording delegate heard in order.
#include "sharing/twitter/BXTwitterTouchJSONParser.h"
#include "sharing/json/Object.h"

#include <gtest/gtest.h>

namespace {

// Records each parser callback in order as a short word: "all N" or "all nothing" for the whole
// list, "one" for each single object, and "failed". It also keeps the last list it received.
class ParserRecorder : public BXTwitterParserDelegate {
public:
    void parsingSucceededForRequest(const QString&, int,
                                    const std::optional<json::Array>& objects) override
    {
        heard.push_back(objects ? "all " + std::to_string(objects->size())
                                : std::string("all nothing"));
        if (objects)
            all = *objects;
    }
    void parsingFailedForRequest(const QString&, int, const Error&) override
    {
        heard.push_back("failed");
    }
    void parsedObject(const json::Value&, const QString&, int) override { heard.push_back("one"); }

    std::vector<std::string> heard;
    json::Array all;
};

// Passed to the parser and expected back inside the objects it builds from bare answers.
constexpr int requestType = 7;

// Builds the object a bare answer turns into: the given name with its flag, plus the request type.
json::Value flag(const char* name, bool value)
{
    return json::Object{{name, value}, {"source_api_request_type", requestType}};
}

// A JSON array gives one object per element, and a single object becomes a one-element list.
// "true", "false", an empty body and "[1]" become a "friends" flag, while a quoted "ok" becomes
// ok:true. An unreadable body is reported as a failure with nothing collected.
TEST(BXTwitterTouchJSONParserTest, BodiesBecomeObjects)
{
    struct Case {
        const char* body;
        std::vector<std::string> heard;
        json::Array objects;
    };
    const std::vector<Case> cases{
        {"[]", {"all 0"}, {}},
        {"[1]", {"all 1"}, {flag("friends", false)}},
        {"true", {"all 1"}, {flag("friends", true)}},
        {"false", {"all 1"}, {flag("friends", false)}},
        {"\"ok\"", {"all 1"}, {flag("ok", true)}},
        {"", {"all 1"}, {flag("friends", false)}},
        {R"([{"id":1},{"id":2},{"id":3}])",
         {"all 3"},
         {json::Object{{"id", 1}}, json::Object{{"id", 2}}, json::Object{{"id", 3}}}},
        {R"({"id":9,"text":"x"})", {"all 1"}, {json::Object{{"id", 9}, {"text", "x"}}}},
        {"{not json at all", {"failed"}, {}},
        {"<html>Over capacity</html>", {"failed"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ParserRecorder recorder;
        // Delivery option 1 asks for the whole list only.
        BXTwitterTouchJSONParser::parserWithJSON(c.body, &recorder, "id", requestType, 0, QUrl(),
                                                 1);
        EXPECT_EQ(recorder.heard, c.heard);
        EXPECT_EQ(json::Value(recorder.all), json::Value(c.objects));
    }
}

// Bit 1 of the options asks for the whole list and bit 2 for each object. Under option 0 or 2 the
// list callback still comes, but with nothing, and the single objects are heard before it.
TEST(BXTwitterTouchJSONParserTest, DeliveryOptionsChooseSingleObjectsTheWholeListOrBoth)
{
    const std::vector<std::pair<int, std::vector<std::string>>> cases{
        {0, {"all nothing"}},
        {1, {"all 2"}},
        {2, {"one", "one", "all nothing"}},
        {3, {"one", "one", "all 2"}},
    };
    for (const auto& [options, heard] : cases) {
        ParserRecorder recorder;
        BXTwitterTouchJSONParser::parserWithJSON(R"([{"id":1},{"id":2}])", &recorder, "id",
                                                 requestType, 0, QUrl(), options);
        EXPECT_EQ(recorder.heard, heard) << "options " << options;
    }
}

} // namespace
