#pragma once
// An ordered list of non-owning observer pointers that stays safe while
// observers come and go, also in the middle of a broadcast.
//
// ObserverList<Observer>: the list. attach() puts an observer first or last
// (an observer listed already moves to its new place; it is never listed
// twice), detach() unlists it, moveToEnd() moves a listed one to the end.
// broadcast() calls a callable on every listed observer, first to last:
//   - an observer detached or destroyed before its turn is not called, the
//     others keep their turn, and nobody is called twice;
//   - an observer attached during the broadcast waits for the next one,
//     unless the two-argument form is used: then those attached during it
//     for which joinsLate(observer) is true are called at its end, in list
//     order, each once;
//   - a callback may destroy the list itself; the broadcast then stops;
//   - broadcasts may nest.
//
// ObserverListMembership<Observer>: the lists an observer is on, so that an
// observer destroyed while listed can unlist itself first. The observer
// interface keeps one as a member named m_listedOn, befriends
// ObserverList<Interface>, and calls m_listedOn.leaveAll(this) from its
// destructor. Either side may be destroyed first.
//
// Threads: one thread (the main thread); there is no lock.

#include <QtCore/QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

template <typename Observer>
class ObserverList;

template <typename Observer>
class ObserverListMembership {
public:
    ObserverListMembership() = default;
    // A copied observer is a new observer: it is on no list until attached.
    ObserverListMembership(const ObserverListMembership&) {}
    ObserverListMembership& operator=(const ObserverListMembership&) { return *this; }

    // Unlists the observer from every list it is on.
    void leaveAll(Observer* observer)
    {
        // Copy first: forget() does not touch m_lists, but stay safe if that
        // ever changes.
        const std::vector<ObserverList<Observer>*> lists = m_lists;
        m_lists.clear();
        for (ObserverList<Observer>* list : lists)
            list->forget(observer);
    }

private:
    friend class ObserverList<Observer>;
    std::vector<ObserverList<Observer>*> m_lists;
};

template <typename Observer>
class ObserverList {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    ~ObserverList()
    {
        for (const Entry& entry : m_list)
            noteUnlisted(entry.observer);
        m_list.clear();
    }

    // Lists the observer first or last; one listed already moves. A null
    // observer is ignored.
    void attach(Observer* observer, bool first)
    {
        if (!observer)
            return;
        removeEntry(observer);
        const Entry entry{observer, m_nextSerial++};
        if (first)
            m_list.insert(m_list.begin(), entry);
        else
            m_list.push_back(entry);
        ++m_changes;
        noteListed(observer);
    }

    // An observer that is not listed is ignored.
    void detach(Observer* observer)
    {
        if (observer && removeEntry(observer))
            noteUnlisted(observer);
    }

    // Nothing for an observer that is not listed.
    void moveToEnd(const Observer* observer)
    {
        const auto it = entryOf(observer);
        if (it == m_list.end())
            return;
        // The entry keeps its serial: a move during a broadcast neither skips
        // the observer nor calls it again.
        const Entry entry = *it;
        m_list.erase(it);
        m_list.push_back(entry);
        ++m_changes;
    }

    [[nodiscard]] bool contains(const Observer* observer) const
    {
        return std::any_of(m_list.begin(), m_list.end(),
                           [observer](const Entry& e) { return e.observer == observer; });
    }

    [[nodiscard]] int count() const { return int(m_list.size()); }

    // The listed observers in broadcast order.
    [[nodiscard]] std::vector<Observer*> observers() const
    {
        std::vector<Observer*> out;
        out.reserve(m_list.size());
        for (const Entry& entry : m_list)
            out.push_back(entry.observer);
        return out;
    }

    template <typename Call>
    void broadcast(Call&& call)
    {
        walk<false>(call, [](const Observer*) { return false; });
    }

    template <typename Call, typename JoinsLate>
    void broadcast(Call&& call, JoinsLate&& joinsLate)
    {
        walk<true>(call, joinsLate);
    }

private:
    friend class ObserverListMembership<Observer>;

    struct Entry {
        Observer* observer;
        quint64 serial;  // new for every attach, so a re-attached observer is a new entry
    };

    typename std::vector<Entry>::iterator entryOf(const Observer* observer)
    {
        return std::find_if(m_list.begin(), m_list.end(),
                            [observer](const Entry& e) { return e.observer == observer; });
    }

    // Drops the observer's entry; true when it was listed.
    bool removeEntry(const Observer* observer)
    {
        const auto it = entryOf(observer);
        if (it == m_list.end())
            return false;
        m_list.erase(it);
        ++m_changes;
        return true;
    }

    // The observer is going away and has already cleared its membership.
    void forget(const Observer* observer) { removeEntry(observer); }

    void noteListed(Observer* observer)
    {
        auto& lists = observer->m_listedOn.m_lists;
        if (std::find(lists.begin(), lists.end(), this) == lists.end())
            lists.push_back(this);
    }

    void noteUnlisted(Observer* observer)
    {
        auto& lists = observer->m_listedOn.m_lists;
        lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    }

    bool isEntryListed(const Entry& entry) const
    {
        return std::any_of(m_list.begin(), m_list.end(), [&entry](const Entry& e) {
            return e.observer == entry.observer && e.serial == entry.serial;
        });
    }

    template <bool kCallLateJoiners, typename Call, typename JoinsLate>
    void walk(Call& call, JoinsLate&& joinsLate)
    {
        if (m_list.empty())
            return;
        // Walk a copy: callbacks may change the list. An entry is called only
        // while it is still listed under the same attach (so a detached or
        // destroyed observer is skipped, a re-attached one waits for the next
        // broadcast); the check is skipped while nothing changed.
        const std::vector<Entry> snapshot = m_list;
        const quint64 changesAtStart = m_changes;
        const quint64 firstNewSerial = m_nextSerial;
        const std::weak_ptr<int> alive = m_alive;
        std::vector<const Observer*> called;
        if constexpr (kCallLateJoiners)
            called.reserve(snapshot.size());
        for (const Entry& entry : snapshot) {
            if (m_changes != changesAtStart && !isEntryListed(entry))
                continue;
            if constexpr (kCallLateJoiners)
                called.push_back(entry.observer);
            call(entry.observer);
            if (alive.expired())
                return;  // a callback destroyed the list
        }
        if constexpr (kCallLateJoiners) {
            if (m_nextSerial == firstNewSerial)
                return;
            while (true) {
                const auto it = std::find_if(m_list.begin(), m_list.end(), [&](const Entry& e) {
                    return e.serial >= firstNewSerial && joinsLate(e.observer)
                        && std::find(called.begin(), called.end(), e.observer) == called.end();
                });
                if (it == m_list.end())
                    return;
                Observer* observer = it->observer;
                called.push_back(observer);
                call(observer);
                if (alive.expired())
                    return;
            }
        } else {
            Q_UNUSED(joinsLate);
            Q_UNUSED(firstNewSerial);
        }
    }

    std::vector<Entry> m_list;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // lets a broadcast notice its list is gone
    quint64 m_nextSerial = 1;
    quint64 m_changes = 0;  // bumped by every change of m_list
};
