#pragma once
// Named notifications within the process. Observers subscribe to a name, optionally only from one
// sender, and are called synchronously on the thread that posts. An observer lives as long as its
// token, or as long as the QObject that owns it: nothing is called after either is gone.
//
//   auto token = NotificationCenter::defaultCenter().addObserver("UndoManagerStackChanged",
//       nullptr, [this](const Notification& n) { validateUndoRedoButtonsState(); });
//   NotificationCenter::defaultCenter().post("UndoManagerStackChanged");
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    const void* sender = nullptr; // identity of the poster (the "object"); nullptr for none
    QVariantMap userInfo;
};

class NotificationCenter;

// Keeps one observer registered; destroying or resetting it removes the observer.
class ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken() { reset(); }
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void reset();
    bool isActive() const { return id_ != 0; }

private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<NotificationCenter*> center, quint64 id)
        : center_(std::move(center)), id_(id)
    {
    }
    std::weak_ptr<NotificationCenter*> center_;
    quint64 id_ = 0;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre every part of the application posts on.
    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null sender observes every sender.
    [[nodiscard]] ObserverToken addObserver(const QString& name, const void* sender,
                                            Callback callback);
    // Same, removed automatically when owner is destroyed (and by removeObservers(owner)).
    void addObserver(const QObject* owner, const QString& name, const void* sender,
                     Callback callback);
    // Removes every observer owned by owner; optionally only those of one name.
    void removeObservers(const QObject* owner, const QString& name = {});

    // Calls the matching observers on this thread before returning.
    void post(const Notification& notification);
    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});
    // Posts on the main (GUI) thread: at once when already there, otherwise queued to it.
    void postOnMain(const Notification& notification);

private:
    struct Observer;
    friend class ObserverToken;
    quint64 add(const QObject* owner, const QString& name, const void* sender, Callback callback);
    void remove(quint64 id);
    std::vector<std::shared_ptr<Observer>> matching(const Notification& notification) const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Observer>> observers_;
    quint64 nextId_ = 1;
    // Tokens hold this weakly, so a token that outlives its centre does nothing.
    std::shared_ptr<NotificationCenter*> self_;
};
