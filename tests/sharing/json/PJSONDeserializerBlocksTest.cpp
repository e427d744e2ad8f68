// The queued variants: the completion runs later on the main thread, or at once for empty input.
#include "JsonDebugText.h"

#include "sharing/json/blocks/PJSONDeserializerBlocksExtensions.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Records what the completion received and whether it ran on the application's main thread.
struct Answer {
    bool called = false;
    bool onMainThread = false;
    std::optional<json::Value> value;
    std::optional<Error> error;
};

// The completion captures answer by reference, so answer must outlive the call. Each test waits
// for the completion before answer goes out of scope.
PJSONDeserializerBlocksExtensions::Completion recordInto(Answer& answer)
{
    return [&answer](std::optional<json::Value> value, std::optional<Error> error) {
        answer.called = true;
        answer.onMainThread = QThread::currentThread() == qApp->thread();
        answer.value = std::move(value);
        answer.error = std::move(error);
    };
}

TEST(PJSONDeserializerBlocks, CompletesLaterOnTheMainThread)
{
    struct Case {
        const char* name;
        QByteArray data;
        bool asDictionary;
        QString value;
        // 0 means no error is expected. -1 and -7 are the wrong-top-level-kind codes that the
        // synchronous dictionary and array calls also give.
        long errorCode;
    };
    const std::vector<Case> cases = {
        {"dictionary", R"({"a":[1]})", true, R"({"a":[1=1]})", 0},
        {"array", "[true]", false, "[true]", 0},
        {"not a dictionary", "[1]", true, {}, -1},
        {"not an array", "{}", false, {}, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        auto deserializer = std::make_unique<PJSONDeserializer>();
        if (c.asDictionary)
            PJSONDeserializerBlocksExtensions::deserializeAsDictionary(*deserializer, c.data,
                                                                       recordInto(answer));
        else
            PJSONDeserializerBlocksExtensions::deserializeAsArray(*deserializer, c.data,
                                                                  recordInto(answer));
        // The deserializer is destroyed before the completion can run, which shows the queued work
        // does not need it to stay alive.
        deserializer.reset();
        // The completion must not have run inside the call itself.
        EXPECT_FALSE(answer.called);
        // qWaitFor keeps processing events until the completion has run or 60 seconds pass.
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.called; }, 60000));
        EXPECT_TRUE(answer.onMainThread);
        EXPECT_EQ(answer.value ? jsontest::debugText(*answer.value) : QString(), c.value);
        EXPECT_EQ(answer.error ? answer.error->code() : 0, c.errorCode);
    }
}

TEST(PJSONDeserializerBlocks, EmptyInputCompletesAtOnce)
{
    Answer answer;
    // A temporary deserializer is enough here, because empty input completes before the call
    // returns, with code -1 in the deserializer's error domain.
    PJSONDeserializerBlocksExtensions::deserializeAsArray(PJSONDeserializer(), QByteArray(),
                                                          recordInto(answer));
    EXPECT_TRUE(answer.called);
    EXPECT_FALSE(answer.value);
    EXPECT_EQ(answer.error, Error(PJSONDeserializer::errorDomain, -1));
}

} // namespace
