/*
 * Keeps a list of observers under one mutex and calls those whose name matches a post. A post
 * copies its targets under the lock, releases it, then checks each token again just before the
 * call, so callbacks may change the list. Removal drops list entries by token or owner, while a
 * running post keeps its own reference to the callback.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: singletons torn down at exit (the market connection)
    // still remove their observers then.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, Callback callback,
                                                          const void* owner)
{
    QMutexLocker lock(&m_mutex);
    // Counts up and is not set back by resetForTesting(), so an old token does not match a newer
    // observer.
    const Token token = m_nextToken++;
    m_observers.push_back(
        Observer{token, name, owner, std::make_shared<const Callback>(std::move(callback))});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_observers, [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::removeObservers(const void* owner, const QString& name)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_observers, [&](const Observer& o) {
        return o.owner == owner && (name.isEmpty() || o.name == name);
    });
}

bool NotificationCenter::isRegistered(Token token) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::postNotificationName(const QString& name, const QVariantMap& userInfo)
{
    // The shared pointers keep a callback alive even when it removes its own observer while
    // running.
    std::vector<std::pair<Token, std::shared_ptr<const Callback>>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (const Observer& o : m_observers) {
            if (o.name == name)
                targets.emplace_back(o.token, o.callback);
        }
    }
    const Notification notification{name, userInfo};
    // Callbacks run without the lock so that they can post and (un)register.
    for (const auto& [token, callback] : targets) {
        // isRegistered() takes the lock and releases it before the call. An empty std::function
        // would throw when called, hence the second test.
        if (isRegistered(token) && *callback)
            (*callback)(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(std::count_if(m_observers.begin(), m_observers.end(),
                                          [&](const Observer& o) { return o.name == name; }));
}

void NotificationCenter::resetForTesting()
{
    QMutexLocker lock(&m_mutex);
    m_observers.clear();
}
