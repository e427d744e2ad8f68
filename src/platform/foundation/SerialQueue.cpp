// SerialQueue: one worker thread with a task list under a lock. The thread starts with the first
// task and ends when the queue is destroyed, after the tasks already queued.
#include "platform/foundation/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The queue's shared data sits behind a pointer so the worker thread can keep a raw pointer to it;
// the destructor joins that thread before the pointer is freed.
struct SerialQueue::State {
    QString label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stopping = false;
    std::thread worker;
    std::thread::id workerId;

    void run()
    {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(mutex);
                // The worker sleeps until there is a task or a stop request. It returns only once
                // the list is empty, so tasks queued before the destructor ran still finish.
                wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (tasks.empty())
                    return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // The task runs outside the lock, so it may itself call async on this queue without
            // blocking.
            task();
        }
    }
};

SerialQueue::SerialQueue(QString label) : state_(std::make_unique<State>())
{
    state_->label = std::move(label);
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    if (state_->worker.joinable())
        state_->worker.join();
}

const QString& SerialQueue::label() const
{
    return state_->label;
}

void SerialQueue::async(Task task)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
        // The thread is started under the lock, so two concurrent first calls start only one
        // worker.
        if (!state_->worker.joinable()) {
            state_->worker = std::thread([state = state_.get()] { state->run(); });
            // The worker's id is kept for isCurrent, which compares it with the calling thread's
            // id.
            state_->workerId = state_->worker.get_id();
        }
    }
    state_->wake.notify_one();
}

bool SerialQueue::isCurrent() const
{
    std::lock_guard lock(state_->mutex);
    return state_->worker.joinable() && state_->workerId == std::this_thread::get_id();
}
