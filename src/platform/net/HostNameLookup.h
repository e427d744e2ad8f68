#pragma once
// The IPv4 addresses of one host name, looked up with the system's resolver on a worker of the
// global queues, since an answer from a name server may take seconds. One lookup runs at a time:
// asking again during one runs one more after it, so the answer kept is never older than the
// last request. The answer handler runs on the worker after each answer.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class HostNameLookup : public std::enable_shared_from_this<HostNameLookup> {
public:
    // Addresses in network byte order, in the resolver's order of preference.
    using Addresses = std::vector<std::uint32_t>;

    // Nothing for a name that cannot be a host name.
    static std::shared_ptr<HostNameLookup> create(const QString& hostName);
    HostNameLookup(const HostNameLookup&) = delete;
    HostNameLookup& operator=(const HostNameLookup&) = delete;

    void lookUp();
    // The last answer (empty when the name is unknown); nothing before the first.
    std::optional<Addresses> addresses() const;
    // Replaces the handler; once this returns, the old one is not running and will not run.
    void setAnswerHandler(std::function<void()> handler);

private:
    explicit HostNameLookup(QByteArray asciiName) : asciiName_(std::move(asciiName)) {}
    void runLookups();
    Addresses resolve() const;

    const QByteArray asciiName_;
    mutable std::mutex mutex_;
    std::optional<Addresses> addresses_;
    std::function<void()> answerHandler_;
    bool running_ = false;
    bool askedAgain_ = false;
};
