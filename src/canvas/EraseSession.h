#pragma once
// The canvas's erases: the engine they run on, the cancel byte the engine polls, the precision,
// the cache of results for the current mask, and the hand-off of a request (the photo, the extra
// photos and the full-size mask) to the engine on a global queue with the result coming back on
// the main thread.
//
// The cancel byte is shared with the running engine and outlives the canvas, so a Cancel (or the
// canvas going) stops the engine at its next step; a run cancelled while it waited for a thread
// never starts the engine.
#include "canvas/EraseResultCache.h"
#include "platform/image/Picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EraseEngine;

class EraseSession {
public:
    // What one run erases.
    struct Request {
        std::vector<Picture> backgroundImage; // the photo first, then the extra photos
        Picture mask;                         // full size, white where to erase
        int method = 0;
    };
    // Percent done (0 to 100), on the main thread.
    using Progress = std::function<void(double percent)>;
    // The run's end on the main thread: its result (null unless done) and the engine's status.
    using Finished = std::function<void(const Request& request, const Picture& result, int status)>;

    // Runs on the engine front end unless another engine is set.
    EraseSession();
    ~EraseSession();
    EraseSession(const EraseSession&) = delete;
    EraseSession& operator=(const EraseSession&) = delete;

    void setEngine(std::shared_ptr<EraseEngine> engine);

    EraseResultCache& results() { return results_; }
    const EraseResultCache& results() const { return results_; }

    double quality() const { return quality_; }
    void setQuality(double quality) { quality_ = quality; }

    // The cancel byte (1: cancelled), read and written atomically.
    std::uint8_t cancelFlag() const;
    void setCancelFlag(std::uint8_t flag);
    bool isCancelled() const { return cancelFlag() != 0; }

    // True while a run's result is being applied.
    bool isApplying() const { return applying_; }
    void setApplying(bool applying) { applying_ = applying; }

    // Runs the engine on a global queue; progress and the end come back on the main thread.
    void run(const Request& request, Progress progress, Finished finished);

private:
    std::shared_ptr<EraseEngine> engine_;
    std::shared_ptr<std::uint8_t> cancelFlag_ = std::make_shared<std::uint8_t>(0);
    EraseResultCache results_;
    double quality_ = 0;
    bool applying_ = false;
};
