#pragma once
// A cancellable call after a delay on the main thread, held by its owner as a member: starting it
// again replaces the pending call, and it is cancelled when the owner (and so the member) goes.
// Stands for "perform after delay" together with "cancel previous perform requests".
#include <QTimer>

#include <chrono>
#include <functional>

class DelayedCall {
public:
    DelayedCall();
    ~DelayedCall();
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    // Replaces any pending call. A delay of 0 runs on the next turn of the event loop.
    void start(std::chrono::milliseconds delay, std::function<void()> task);
    void cancel();
    bool isPending() const;

private:
    QTimer timer_;
    std::function<void()> task_;
};
