// DelegateAuthenticationLock: work runs outside the internal mutex, so that it may release or
// acquire again.
#include "sharing/http/DelegateAuthenticationLock.h"

DelegateAuthenticationLock& DelegateAuthenticationLock::shared()
{
    // Never destroyed: requests on the network thread may still use it while the process exits.
    static auto* lock = new DelegateAuthenticationLock;
    return *lock;
}

void DelegateAuthenticationLock::acquire(const void* owner, Work work)
{
    {
        std::lock_guard lock(mutex_);
        if (holder_ && holder_ != owner) {
            waiting_.push_back({owner, std::move(work)});
            return;
        }
        holder_ = owner;
    }
    work();
}

void DelegateAuthenticationLock::release(const void* owner)
{
    Work next;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(waiting_, [owner](const Waiting& waiting) { return waiting.owner == owner; });
        if (holder_ != owner)
            return;
        holder_ = nullptr;
        if (waiting_.empty())
            return;
        holder_ = waiting_.front().owner;
        next = std::move(waiting_.front().work);
        waiting_.pop_front();
    }
    next();
}

bool DelegateAuthenticationLock::isHeldBy(const void* owner) const
{
    std::lock_guard lock(mutex_);
    return holder_ == owner;
}
