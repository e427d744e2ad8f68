#pragma once
// A FormPoster for tests of code that posts web forms (the newsletter sign-up): it answers every
// post with one scripted reply (or a failure) and records what it was asked, from whichever
// thread asks. Nothing touches the network.
#include "kit/FormPoster.h"
#include "platform/foundation/Dispatch.h"

#include <mutex>
#include <vector>

namespace testsupport {

class ScriptedFormPoster : public FormPoster {
public:
    struct Post {
        QUrl url;
        QByteArray form;
        std::chrono::milliseconds timeout;
        bool onMainThread;
    };

    // reply: the body of every successful answer, or nullopt for a failed post.
    explicit ScriptedFormPoster(std::optional<QByteArray> reply) : reply_(std::move(reply)) {}

    std::optional<QByteArray> post(const QUrl& url, const QByteArray& form,
                                   std::chrono::milliseconds timeout) override
    {
        std::lock_guard lock(mutex_);
        posts_.push_back({url, form, timeout, Dispatch::isMainThread()});
        return reply_;
    }

    std::vector<Post> posts() const
    {
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    const std::optional<QByteArray> reply_;
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
};

} // namespace testsupport
