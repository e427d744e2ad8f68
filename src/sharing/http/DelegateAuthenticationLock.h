#pragma once
// The turn that lets one request at a time look for credentials or ask for them, so that requests
// challenged together by the same server find what the first one found (in the session) instead
// of all asking the person. Looking may wait for the keyring, which answers on the main thread,
// and every request shares one network thread, so the turn cannot be a mutex held by a thread: a
// request acquires it with the work to run once the turn is its own, and hands it on by releasing
// it. Acquiring a turn already held by the same owner runs the work at once.
//
//   lock.acquire(this, [self] { post to self's loop: self->lookForCredentials(); });
//   ...
//   lock.release(this);   // on every way out of the looking
#include <deque>
#include <functional>
#include <mutex>

class DelegateAuthenticationLock {
public:
    using Work = std::function<void()>;

    static DelegateAuthenticationLock& shared();
    DelegateAuthenticationLock() = default;

    // Runs work (on the calling thread, or on the releasing one) once owner holds the turn.
    void acquire(const void* owner, Work work);
    // Gives up owner's turn or its place in the queue (its work then never runs); a turn given
    // up goes to the next owner waiting.
    void release(const void* owner);
    bool isHeldBy(const void* owner) const;

private:
    struct Waiting {
        const void* owner;
        Work work;
    };

    mutable std::mutex mutex_;
    const void* holder_ = nullptr;
    std::deque<Waiting> waiting_;
};
