// The canvas's erase runs (see the header).
#include "canvas/EraseSession.h"

#include "canvas/EraseEngine.h"
#include "canvas/ImageProcessorEngine.h"
#include "platform/foundation/Dispatch.h"

#include <atomic>

namespace {

std::uint8_t load(std::uint8_t& flag)
{
    // atomic_ref makes each access to the plain shared byte atomic. The engine polls the same byte
    // through the pointer passed to it.
    return std::atomic_ref<std::uint8_t>(flag).load();
}

// The engine's result for the request, with its status.
Picture inpaint(EraseEngine& engine, const EraseSession::Request& request, float quality,
                int* status, std::uint8_t* cancelFlag)
{
    // A lone photo goes to the single-picture call. Extra photos go to the array call with the
    // photo first.
    if (request.backgroundImage.size() == 1)
        return engine.inpaintImage(request.backgroundImage.front(), request.mask, request.method,
                                   quality, status, cancelFlag);
    return engine.inpaintImageArray(request.backgroundImage, request.mask, request.method, quality,
                                    status, cancelFlag);
}

} // namespace

EraseSession::EraseSession() : engine_(std::make_shared<ImageProcessorEngine>())
{
}

EraseSession::~EraseSession() = default;

void EraseSession::setEngine(std::shared_ptr<EraseEngine> engine)
{
    engine_ = std::move(engine);
}

std::uint8_t EraseSession::cancelFlag() const
{
    return load(*cancelFlag_);
}

void EraseSession::setCancelFlag(std::uint8_t flag)
{
    std::atomic_ref<std::uint8_t>(*cancelFlag_).store(flag);
}

void EraseSession::run(const Request& request, Progress progress, Finished finished)
{
    // The queued block holds its own copies of the engine and the cancel byte. It can therefore
    // keep running after the session is destroyed or setEngine replaces the engine.
    const std::shared_ptr<EraseEngine> engine = engine_;
    const std::shared_ptr<std::uint8_t> cancelFlag = cancelFlag_;
    // Quality is read at the call, so a later setQuality does not change a run that is already
    // queued.
    const float quality = float(quality_);
    engine->setDelegate(std::move(progress));
    Dispatch::global(Dispatch::Priority::Default)
        .async([engine, cancelFlag, quality, request, finished = std::move(finished)] {
            // If the run is cancelled before it starts, finished receives a null result with the
            // Cancelled status.
            int status = EraseEngine::Cancelled;
            Picture result;
            // A Cancel that came while the run waited for a thread: the engine is not started.
            if (load(*cancelFlag) == 0)
                result = inpaint(*engine, request, quality, &status, cancelFlag.get());
            // Request, result and status are captured by value so that finished gets them on the
            // main thread.
            Dispatch::main().async(
                [request, result, status, finished] { finished(request, result, status); });
        });
}
