#pragma once
// Carries the progress of a worker's task to the main thread: report() may be called from the
// worker as often as it likes (every chunk), and the main-thread callback runs only when the
// whole percent changes, while the context object lives.
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class ProgressRelay {
public:
    // show: takes the percent, 0 to 100.
    ProgressRelay(QObject* context, std::function<void(int percent)> show);

    // From any thread; fraction 0 to 1.
    void report(double fraction) const;

private:
    struct State {
        QPointer<QObject> context;
        std::function<void(int)> show;
        std::atomic<int> lastPercent{-1};
    };
    std::shared_ptr<State> state_; // shared by copies handed to workers
};
