#pragma once
// A queue that runs its tasks one at a time, in order, on a thread of its own (started with the
// first task). Destroying the queue lets the tasks already queued finish first.
#include "platform/foundation/Dispatch.h"

#include <QString>

#include <memory>

class SerialQueue : public DispatchQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const;
    void async(Task task) override;
    bool isCurrent() const override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
