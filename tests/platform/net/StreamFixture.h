#pragma once
// Drives HttpReadStreams on an io_context of the test's own, run on the test's thread until the
// exchange ends, and collects what the stream reported.
#include "platform/net/HttpReadStream.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct StreamOutcome {
    std::vector<HttpReadStream::Event> events;
    std::optional<HttpResponseHead> head;
    std::string body;
    std::optional<StreamError> error;
    bool reused = false;
    std::uint64_t bytesWritten = 0;

    bool ended() const
    {
        return !events.empty() && events.back() == HttpReadStream::Event::EndEncountered;
    }
};

class StreamRecorder : public HttpReadStream::Client {
public:
    void handleStreamEvent(HttpReadStream& stream, HttpReadStream::Event event) override;
    // Called with each event before it is recorded (a test may unschedule the stream there).
    std::function<void(HttpReadStream&, HttpReadStream::Event)> onEvent;
    StreamOutcome outcome;
    bool done = false;
};

class StreamFixture {
public:
    // Runs one exchange to its end; the stream is closed afterwards (its connection kept when it
    // may be).
    StreamOutcome
    exchange(HttpReadStream::Settings settings,
             std::function<void(HttpReadStream&, HttpReadStream::Event)> onEvent = {});
    // Runs the context until done() or the deadline.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::seconds deadline = std::chrono::seconds(20));

    boost::asio::io_context context;
};

// Settings for a GET (or another method) of url on connection id.
HttpReadStream::Settings request(const std::string& url, std::uint64_t connectionId = 0,
                                 QString method = "GET");
