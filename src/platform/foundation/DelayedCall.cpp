// DelayedCall: a single-shot timer whose task is replaced on every start.
#include "platform/foundation/DelayedCall.h"

DelayedCall::DelayedCall()
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // The task may start this call again or destroy its owner; take it out first.
        auto task = std::move(task_);
        task_ = nullptr;
        if (task)
            task();
    });
}

DelayedCall::~DelayedCall() = default;

void DelayedCall::start(std::chrono::milliseconds delay, std::function<void()> task)
{
    task_ = std::move(task);
    timer_.start(delay);
}

void DelayedCall::cancel()
{
    timer_.stop();
    task_ = nullptr;
}

bool DelayedCall::isPending() const
{
    return timer_.isActive();
}
