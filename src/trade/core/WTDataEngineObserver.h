#pragma once
// The trading observer protocol and the engine's observer list.
//
// WTDataEngineOberverInterface: every callback the trading engine
// broadcasts, each with an empty default, so an observer overrides only what
// it uses. The int argument is the function number of the reply (for a
// failure the request's even number); the QVariant is empty except in
// responseIM (the chat event, a QVariantMap) and responseError (see there).
// Observers read the engine's fields (tables, Str21009, Judgekey, ...)
// inside the callback.
//
// WTDataEngineObserver: the ordered list the engine owns
// (TradeDataEngine::observer). Trading views (isWTViewBase()) stand before
// every other observer, the most recently attached view first; the others
// follow in attach order unless moved by movelost. Attaching an observer
// that is listed already moves it; it is never listed twice.
//
// Ownership and safety: the list holds non-owning pointers. An observer
// destroyed while listed removes itself first (the interface's destructor
// does it), and the list may be destroyed before its observers. During a
// broadcast observers may attach, detach, move or destroy themselves and
// others: an observer detached or destroyed before its turn is not called,
// the others keep their turn (one leaving never makes the next one miss its
// callback), nobody is called twice by one broadcast, and an observer
// attached during the broadcast behind the others (not a view) is called
// at the end of the same broadcast; a view attached during it waits for the
// next one. Broadcasts may nest.
//
// Threads: main thread only, fireIM included (the chat hands its events to
// the main thread first); the list has no lock.

#include "util/ObserverList.h"

#include <QtCore/QVariant>

#include <vector>

class WTDataEngineOberverInterface {
public:
    WTDataEngineOberverInterface() = default;
    // A copy is a new observer: it is on no list until attached.
    WTDataEngineOberverInterface(const WTDataEngineOberverInterface&) {}
    WTDataEngineOberverInterface& operator=(const WTDataEngineOberverInterface&) { return *this; }
    // Removes the observer from every list it is on.
    virtual ~WTDataEngineOberverInterface();

    // Trading views answer true; the list puts them before the other observers.
    virtual bool isWTViewBase() const { return false; }

    // After every key-exchange reply (number 0); read Judgekey, DType, Str21009.
    virtual void responseD(int number, const QVariant& userobj) { Q_UNUSED(number); Q_UNUSED(userobj); }
    // After every reply text, last of its callbacks.
    virtual void responseC(int number, const QVariant& userobj) { Q_UNUSED(number); Q_UNUSED(userobj); }
    // A chat event (a QVariantMap).
    virtual void responseIM(const QVariant& userobj) { Q_UNUSED(userobj); }
    // A request of that function number was refused before it was sent;
    // userobj is a QVariantMap with "error" (TradeRequestError as int) and
    // "message" (an English description, for logs and diagnostics).
    virtual void responseError(int number, const QVariant& userobj) { Q_UNUSED(number); Q_UNUSED(userobj); }

    // Function-specific replies, each after the reply's parser: (reply
    // number, empty). 12011 also reports 12010, 11927 also 12079.
    virtual void response12101(int, const QVariant&) {}
    virtual void response12095(int, const QVariant&) {}
    virtual void response12093(int, const QVariant&) {}
    virtual void response12099(int, const QVariant&) {}
    virtual void response12097(int, const QVariant&) {}
    virtual void response13065(int, const QVariant&) {}
    virtual void response11109(int, const QVariant&) {}
    virtual void response13057(int, const QVariant&) {}
    virtual void response13055(int, const QVariant&) {}
    virtual void response13029(int, const QVariant&) {}
    virtual void response11101(int, const QVariant&) {}
    virtual void response13009(int, const QVariant&) {}
    virtual void response12059(int, const QVariant&) {}
    virtual void response12057(int, const QVariant&) {}
    virtual void response11105(int, const QVariant&) {}
    virtual void response11155(int, const QVariant&) {}
    virtual void response12075(int, const QVariant&) {}
    virtual void response11133(int, const QVariant&) {}
    virtual void response12437(int, const QVariant&) {}
    virtual void response11135(int, const QVariant&) {}
    virtual void response12087(int, const QVariant&) {}
    virtual void response12431(int, const QVariant&) {}
    virtual void response12427(int, const QVariant&) {}
    virtual void response11141(int, const QVariant&) {}
    virtual void response11143(int, const QVariant&) {}
    virtual void response11147(int, const QVariant&) {}
    virtual void response11149(int, const QVariant&) {}
    virtual void response11913(int, const QVariant&) {}
    virtual void response11925(int, const QVariant&) {}
    virtual void response12053(int, const QVariant&) {}
    virtual void response11927(int, const QVariant&) {}
    virtual void response11103(int, const QVariant&) {}
    virtual void response11111(int, const QVariant&) {}
    virtual void response11125(int, const QVariant&) {}
    virtual void response12635(int, const QVariant&) {}
    virtual void response11131(int, const QVariant&) {}
    virtual void response11123(int, const QVariant&) {}
    virtual void response11919(int, const QVariant&) {}
    virtual void response12073(int, const QVariant&) {}
    virtual void response11117(int, const QVariant&) {}
    virtual void response11917(int, const QVariant&) {}
    virtual void response11901(int, const QVariant&) {}
    virtual void response11909(int, const QVariant&) {}
    virtual void response11115(int, const QVariant&) {}
    virtual void response12019(int, const QVariant&) {}
    virtual void response11907(int, const QVariant&) {}
    virtual void response11903(int, const QVariant&) {}
    virtual void response12011(int, const QVariant&) {}
    virtual void response12065(int, const QVariant&) {}
    virtual void response11151(int, const QVariant&) {}
    virtual void response12021(int, const QVariant&) {}
    virtual void response11107(int, const QVariant&) {}
    virtual void response11137(int, const QVariant&) {}
    virtual void response11915(int, const QVariant&) {}
    virtual void response11905(int, const QVariant&) {}
    virtual void response11127(int, const QVariant&) {}
    virtual void response12345(int, const QVariant&) {}
    virtual void response12377(int, const QVariant&) {}
private:
    friend class ObserverList<WTDataEngineOberverInterface>;
    // The lists this observer is on (normally one: the engine's).
    ObserverListMembership<WTDataEngineOberverInterface> m_listedOn;
};

class WTDataEngineObserver {
public:
    WTDataEngineObserver() = default;
    ~WTDataEngineObserver();
    WTDataEngineObserver(const WTDataEngineObserver&) = delete;
    WTDataEngineObserver& operator=(const WTDataEngineObserver&) = delete;

    // Moves a listed observer to the end; nothing for one not listed.
    void movelost(WTDataEngineOberverInterface* observer);
    // Views go to the front, others to the end; a listed observer is moved.
    void attachObserver(WTDataEngineOberverInterface* observer);
    void deatchObserver(WTDataEngineOberverInterface* observer);

    [[nodiscard]] bool contains(const WTDataEngineOberverInterface* observer) const;
    [[nodiscard]] std::vector<WTDataEngineOberverInterface*> observers() const;
    [[nodiscard]] int count() const { return m_list.count(); }

    void fireD(int number, const QVariant& userobj = QVariant());
    void fireC(int number, const QVariant& userobj = QVariant());
    void fireIM(const QVariant& userobj);
    void fireError(int number, const QVariant& userobj = QVariant());

    // The function-specific fire operations; fire12121 announces nothing.
    void fire12101(int number, const QVariant& userobj = QVariant());
    void fire12095(int number, const QVariant& userobj = QVariant());
    void fire12093(int number, const QVariant& userobj = QVariant());
    void fire12099(int number, const QVariant& userobj = QVariant());
    void fire12097(int number, const QVariant& userobj = QVariant());
    void fire13065(int number, const QVariant& userobj = QVariant());
    void fire11109(int number, const QVariant& userobj = QVariant());
    void fire13057(int number, const QVariant& userobj = QVariant());
    void fire13055(int number, const QVariant& userobj = QVariant());
    void fire13029(int number, const QVariant& userobj = QVariant());
    void fire11101(int number, const QVariant& userobj = QVariant());
    void fire13009(int number, const QVariant& userobj = QVariant());
    void fire12059(int number, const QVariant& userobj = QVariant());
    void fire12057(int number, const QVariant& userobj = QVariant());
    void fire11105(int number, const QVariant& userobj = QVariant());
    void fire11155(int number, const QVariant& userobj = QVariant());
    void fire12075(int number, const QVariant& userobj = QVariant());
    void fire11133(int number, const QVariant& userobj = QVariant());
    void fire12437(int number, const QVariant& userobj = QVariant());
    void fire11135(int number, const QVariant& userobj = QVariant());
    void fire12087(int number, const QVariant& userobj = QVariant());
    void fire12345(int number, const QVariant& userobj = QVariant());
    void fire11137(int number, const QVariant& userobj = QVariant());
    void fire12427(int number, const QVariant& userobj = QVariant());
    void fire11141(int number, const QVariant& userobj = QVariant());
    void fire11143(int number, const QVariant& userobj = QVariant());
    void fire11147(int number, const QVariant& userobj = QVariant());
    void fire11149(int number, const QVariant& userobj = QVariant());
    void fire11913(int number, const QVariant& userobj = QVariant());
    void fire11925(int number, const QVariant& userobj = QVariant());
    void fire12053(int number, const QVariant& userobj = QVariant());
    void fire11927(int number, const QVariant& userobj = QVariant());
    void fire11103(int number, const QVariant& userobj = QVariant());
    void fire11111(int number, const QVariant& userobj = QVariant());
    void fire11125(int number, const QVariant& userobj = QVariant());
    void fire12635(int number, const QVariant& userobj = QVariant());
    void fire11131(int number, const QVariant& userobj = QVariant());
    void fire11123(int number, const QVariant& userobj = QVariant());
    void fire11919(int number, const QVariant& userobj = QVariant());
    void fire12073(int number, const QVariant& userobj = QVariant());
    void fire11117(int number, const QVariant& userobj = QVariant());
    void fire11917(int number, const QVariant& userobj = QVariant());
    void fire11901(int number, const QVariant& userobj = QVariant());
    void fire11909(int number, const QVariant& userobj = QVariant());
    void fire11115(int number, const QVariant& userobj = QVariant());
    void fire12019(int number, const QVariant& userobj = QVariant());
    void fire11907(int number, const QVariant& userobj = QVariant());
    void fire11903(int number, const QVariant& userobj = QVariant());
    void fire12011(int number, const QVariant& userobj = QVariant());
    void fire12065(int number, const QVariant& userobj = QVariant());
    void fire11151(int number, const QVariant& userobj = QVariant());
    void fire12021(int number, const QVariant& userobj = QVariant());
    void fire11107(int number, const QVariant& userobj = QVariant());
    void fire12431(int number, const QVariant& userobj = QVariant());
    void fire11915(int number, const QVariant& userobj = QVariant());
    void fire11905(int number, const QVariant& userobj = QVariant());
    void fire11127(int number, const QVariant& userobj = QVariant());
    void fire12121(int number, const QVariant& userobj = QVariant());
    void fire12377(int number, const QVariant& userobj = QVariant());
    // Calls fire<callback>(number, userobj); false when there is no fire
    // operation of that callback number.
    bool fireReply(int callback, int number, const QVariant& userobj = QVariant());

private:
    template <typename Call>
    void broadcast(Call&& call);

    ObserverList<WTDataEngineOberverInterface> m_list;
};
