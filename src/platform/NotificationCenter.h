#pragma once
// Process-wide notification centre: named broadcasts with an optional
// dictionary of details. Notifications carry no sender object.
//
// Contract:
// - postNotificationName() delivers synchronously, on the posting thread, to
//   the observers registered for that name at the moment of the post, in
//   registration order.
// - An observer may add or remove observers (itself included) from inside its
//   callback; a removed observer that has not been called yet in the current
//   post is not called. Observers added during a post wait for the next one.
// - Adding, removing and posting are thread-safe. Removing an observer on one
//   thread while another thread is posting to it does not wait for a callback
//   already running there; objects that observe from several threads must
//   keep their state alive until such posts are done.

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <vector>

struct Notification {
    QString name;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;
    using Token = quint64;  // 0 is never a valid token

    static NotificationCenter& defaultCenter();

    // `owner` groups observers for removeObservers(); it is never dereferenced.
    Token addObserver(const QString& name, Callback callback, const void* owner = nullptr);
    void removeObserver(Token token);
    // Every observer of `owner`, or only those for `name` when it is not empty.
    void removeObservers(const void* owner, const QString& name = QString());
    void postNotificationName(const QString& name, const QVariantMap& userInfo = QVariantMap());

    [[nodiscard]] int observerCount(const QString& name) const;
    // Drops every observer (for tests).
    void resetForTesting();

private:
    struct Observer {
        Token token;
        QString name;
        const void* owner;
        std::shared_ptr<const Callback> callback;
    };
    bool isRegistered(Token token) const;

    mutable QMutex m_mutex;
    std::vector<Observer> m_observers;  // guarded by m_mutex; registration order
    Token m_nextToken = 1;              // guarded by m_mutex
};
