// NetworkLoop: the io_context is kept busy by a work guard until shutdown. The object is never
// destroyed, so work still under way while the process exits finds it intact; the thread itself
// is joined at shutdown, which runs when the application is about to quit and at exit.
#include "platform/net/NetworkLoop.h"

#include "platform/net/HttpConnectionCache.h"

#include <QCoreApplication>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

struct NetworkLoop::State {
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
    std::thread thread;
    std::atomic<bool> running{false};
    std::mutex shutdownMutex;
};

NetworkLoop& NetworkLoop::shared()
{
    static std::once_flag once;
    static NetworkLoop* loop = nullptr;
    std::call_once(once, [] {
        loop = new NetworkLoop;
        loop->start();
        std::atexit([] { loop->shutdown(); });
        if (auto* application = QCoreApplication::instance()) {
            QObject::connect(
                application, &QCoreApplication::aboutToQuit, application, [] { loop->shutdown(); },
                Qt::DirectConnection);
        }
    });
    return *loop;
}

NetworkLoop::NetworkLoop() : context_(1), state_(new State)
{
}

void NetworkLoop::start()
{
    state_->work.emplace(context_.get_executor());
    state_->running = true;
    state_->thread = std::thread([this] { context_.run(); });
}

void NetworkLoop::post(std::function<void()> task)
{
    if (state_->running)
        boost::asio::post(context_, std::move(task));
}

bool NetworkLoop::isCurrent() const
{
    return const_cast<boost::asio::io_context&>(context_).get_executor().running_in_this_thread();
}

bool NetworkLoop::isRunning() const
{
    return state_->running;
}

void NetworkLoop::shutdown()
{
    std::lock_guard lock(state_->shutdownMutex);
    if (!state_->running.exchange(false))
        return;
    // The closes are queued first, so the idle connections are closed before the loop stops.
    HttpConnectionCache::shared().closeAll(&context_);
    state_->work.reset();
    boost::asio::post(context_, [this] { context_.stop(); });
    if (state_->thread.joinable() && state_->thread.get_id() != std::this_thread::get_id())
        state_->thread.join();
}
