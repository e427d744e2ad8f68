// NotificationCenter: observers are kept in a list under a lock; posting copies the matching ones
// out of the lock and calls them, so an observer may post or remove observers while being called.
// A removed observer is marked inactive and is skipped even when a post already picked it up.
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/Dispatch.h"

#include <QPointer>

#include <algorithm>
#include <atomic>

// Observers are shared between the list and the snapshots taken by post, so removing one during a
// post does not destroy it while it is running.
struct NotificationCenter::Observer {
    quint64 id = 0;
    QString name;
    const void* sender = nullptr;
    // Tells owner-bound observers apart from token-bound ones; for the owner-bound ones a null
    // owner means the owner is gone, even before its destroyed handler has removed the entry.
    bool hasOwner = false;
    QPointer<QObject> owner;
    // A raw pointer kept for removeObservers to compare against, since the QPointer is already
    // null once the owner is destroyed.
    const QObject* ownerIdentity = nullptr;
    Callback callback;
    // The connection to the owner's destroyed signal, cut whenever the observer is removed.
    QMetaObject::Connection ownerWatch;
    // Atomic because post reads it without the mutex while another thread may be clearing it.
    std::atomic<bool> active{true};

    bool matches(const Notification& n) const
    {
        // An empty name together with a null sender matches every notification.
        return (name.isEmpty() || name == n.name) && (sender == nullptr || sender == n.sender);
    }
};

// The moved-from token is left with id 0, so its destructor does nothing.
ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : center_(std::move(other.center_)), id_(std::exchange(other.id_, 0))
{
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        // The observer this token held is released before it takes over the other one.
        reset();
        center_ = std::move(other.center_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ObserverToken::reset()
{
    if (id_ == 0)
        return;
    // The lock fails once the centre is destroyed, and then there is nothing left to remove.
    if (const auto center = center_.lock())
        (*center)->remove(id_);
    id_ = 0;
    center_.reset();
}

// Tokens and queued lambdas hold self_ weakly; it is destroyed with the centre, after the
// destructor body, which makes their locks fail from then on.
NotificationCenter::NotificationCenter() : self_(std::make_shared<NotificationCenter*>(this))
{
}

NotificationCenter::~NotificationCenter()
{
    // Observers still held in snapshots of a running post are marked inactive so they are skipped.
    std::lock_guard lock(mutex_);
    for (const auto& observer : observers_) {
        observer->active = false;
        QObject::disconnect(observer->ownerWatch);
    }
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const QString& name, const void* sender,
                                              Callback callback)
{
    return ObserverToken(self_, add(nullptr, name, sender, std::move(callback)));
}

void NotificationCenter::addObserver(const QObject* owner, const QString& name, const void* sender,
                                     Callback callback)
{
    // A null owner registers nothing at all.
    if (owner == nullptr)
        return;
    // The observer is registered first so that the destroyed handler can remove it by id. The
    // watch is then stored under the lock, and only if the observer is still in the list.
    const quint64 id = add(owner, name, sender, std::move(callback));
    std::weak_ptr<NotificationCenter*> weakSelf = self_;
    auto watch = QObject::connect(owner, &QObject::destroyed, [weakSelf, id] {
        if (const auto center = weakSelf.lock())
            (*center)->remove(id);
    });
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(observers_.begin(), observers_.end(),
                                    [id](const auto& o) { return o->id == id; });
    if (found != observers_.end())
        (*found)->ownerWatch = watch;
}

quint64 NotificationCenter::add(const QObject* owner, const QString& name, const void* sender,
                                Callback callback)
{
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->sender = sender;
    observer->hasOwner = owner != nullptr;
    // The const_cast is needed because QPointer<QObject> takes a non-const pointer; it is used
    // only to tell whether the owner is still alive.
    observer->owner = const_cast<QObject*>(owner);
    observer->ownerIdentity = owner;
    observer->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    // Ids are assigned under the lock starting at 1, so 0 never names an observer and can mean an
    // empty token.
    observer->id = nextId_++;
    observers_.push_back(observer);
    return observer->id;
}

void NotificationCenter::remove(quint64 id)
{
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(observers_.begin(), observers_.end(),
                                    [id](const auto& o) { return o->id == id; });
    if (found == observers_.end())
        return;
    (*found)->active = false;
    // Cutting the watch stops the owner's later destruction from calling remove again.
    QObject::disconnect((*found)->ownerWatch);
    observers_.erase(found);
}

void NotificationCenter::removeObservers(const QObject* owner, const QString& name)
{
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const auto& o) {
        // An empty name removes every observer of that owner. The owner is compared by address
        // only, so this also works after the owner is gone.
        const bool goes = o->ownerIdentity == owner && (name.isEmpty() || o->name == name);
        if (goes) {
            o->active = false;
            QObject::disconnect(o->ownerWatch);
        }
        return goes;
    });
}

std::vector<std::shared_ptr<NotificationCenter::Observer>>
NotificationCenter::matching(const Notification& notification) const
{
    // A copy is taken under the lock, so callbacks run unlocked and may add, remove or post.
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Observer>> found;
    for (const auto& observer : observers_) {
        if (observer->matches(notification))
            found.push_back(observer);
    }
    return found;
}

void NotificationCenter::post(const Notification& notification)
{
    // Observers added during this post are not in the snapshot and are not called by it.
    for (const auto& observer : matching(notification)) {
        if (!observer->active)
            continue;
        // The owner is destroyed but its destroyed handler has not removed the entry yet.
        if (observer->hasOwner && observer->owner.isNull())
            continue;
        observer->callback(notification);
    }
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    post(Notification{name, sender, userInfo});
}

void NotificationCenter::postOnMain(const Notification& notification)
{
    // The weak reference makes a queued post do nothing when the centre is destroyed before it
    // runs; the notification is copied into the task.
    std::weak_ptr<NotificationCenter*> weakSelf = self_;
    Dispatch::main().asyncOrNow([weakSelf, notification] {
        if (const auto center = weakSelf.lock())
            (*center)->post(notification);
    });
}
