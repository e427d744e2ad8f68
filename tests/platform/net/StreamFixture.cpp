// StreamFixture: the recorder reads every available byte at each event, as the request layer does.
#include "StreamFixture.h"

// onEvent runs before anything is recorded, so a test can act on the stream there and the state
// recorded below already shows the effect.
void StreamRecorder::handleStreamEvent(HttpReadStream& stream, HttpReadStream::Event event)
{
    if (onEvent)
        onEvent(stream, event);
    outcome.events.push_back(event);
    if (stream.responseHead())
        outcome.head = *stream.responseHead();
    char buffer[4096];
    // Reads until read returns 0, so everything available at this event is taken before the next
    // one.
    while (std::size_t count = stream.read(buffer, sizeof buffer))
        outcome.body.append(buffer, count);
    // These fields are overwritten at every event; the values from the last event are the ones
    // kept.
    outcome.reused = stream.reusedConnection();
    outcome.bytesWritten = stream.bytesWritten();
    if (event == HttpReadStream::Event::ErrorOccurred)
        outcome.error = stream.error();
    // done latches: once an error or the end has been seen it stays true.
    done = done || event == HttpReadStream::Event::ErrorOccurred ||
           event == HttpReadStream::Event::EndEncountered;
}

bool StreamFixture::runUntil(const std::function<bool()>& done, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // restart is needed because a run that ran out of work leaves the io_context stopped, and a
    // later runUntil would otherwise return without running anything.
    context.restart();
    while (!done() && std::chrono::steady_clock::now() < end)
        context.run_one_for(std::chrono::milliseconds(100));
    return done();
}

StreamOutcome
StreamFixture::exchange(HttpReadStream::Settings settings,
                        std::function<void(HttpReadStream&, HttpReadStream::Event)> onEvent)
{
    auto recorder = std::make_shared<StreamRecorder>();
    recorder->onEvent = std::move(onEvent);
    auto stream = HttpReadStream::create(context, std::move(settings));
    stream->setClient(recorder);
    stream->schedule();
    stream->open();
    runUntil([&] { return recorder->done; });
    stream->close(true);
    // poll runs, without blocking, the handlers that the close queued, before the outcome is
    // copied out.
    context.poll();
    return recorder->outcome;
}

HttpReadStream::Settings request(const std::string& url, std::uint64_t connectionId, QString method)
{
    HttpReadStream::Settings settings;
    settings.message = HttpRequestMessage(std::move(method), QUrl(QString::fromStdString(url)));
    settings.connectionId = connectionId;
    return settings;
}
