#pragma once
// The one network thread of the process: an io_context run on a thread of its own, made on first
// use (once, however many threads ask together) and ended when the application quits or the
// process exits. Every asynchronous request does its network work here; callbacks for the
// interface go to the main thread from here without waiting for it.
#include <boost/asio/io_context.hpp>

#include <functional>

class NetworkLoop {
public:
    static NetworkLoop& shared();
    NetworkLoop(const NetworkLoop&) = delete;
    NetworkLoop& operator=(const NetworkLoop&) = delete;

    boost::asio::io_context& context() { return context_; }
    // Runs task later on the network thread; dropped after shutdown.
    void post(std::function<void()> task);
    // True on the network thread.
    bool isCurrent() const;
    bool isRunning() const;
    // Closes the kept-alive connections, stops the loop and joins its thread. Safe to call twice.
    void shutdown();

private:
    NetworkLoop();
    ~NetworkLoop() = default;
    void start();

    struct State;
    boost::asio::io_context context_;
    State* state_;
};
