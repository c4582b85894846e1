#pragma once
// RequestWait: the trading requests a figure of waiting stands for (a
// list's spinner, a screen's loading overlay, a waiting alert), kept by
// their tickets (TradeCatalogue::lastTicket, read right after the
// request's builder), so that the figure ends as soon as none of them can
// be answered any more, not only at its time-out.
//
// A request kept is done with when its answer or refusal is handled (the
// catalogue names its ticket: answeringTicket), and lost when the
// catalogue tells that its answer can no longer come (AnswersEndedListener:
// its link ended, its HTTP reply came without it, its key went ...). Once
// a request kept is lost and no other kept one can still be answered, the
// owner hears it (lost), on a later pass of the event loop and only if
// that still holds then: a request kept meanwhile, still out, keeps the
// wait. An answered request never counts as lost, so the loss of an older
// request (another wait's, or one the figure forgot) never ends a wait
// whose own request was answered or is still out.
//
// The owner ends its wait as at its time-out from lost, and forgets what
// it kept whenever its wait ends otherwise (answered, timed out, given
// up), so that a later loss tells it nothing.
//
// Main thread only.

#include <QtCore/QList>

#include <functional>
#include <memory>

class RequestWait {
public:
    explicit RequestWait(std::function<void()> lost);
    ~RequestWait();
    RequestWait(const RequestWait&) = delete;
    RequestWait& operator=(const RequestWait&) = delete;

    // The request the catalogue sent last is waited for too; nothing when
    // its builder refused it.
    void keepSent();
    void keep(quint64 ticket);
    // The wait ended: nothing is kept.
    void forget();
    [[nodiscard]] bool isKeeping() const { return !m_kept.isEmpty(); }
    // While a reply or refusal is handled: whether it answers a request
    // kept (before or after the wait heard of it), so that the late answer
    // of a request the wait forgot is never taken for a newer one's.
    [[nodiscard]] bool isAnswering() const;

private:
    // Hears of the answers handled and of those that can no longer come.
    class Hearer;
    void answered(quint64 ticket);
    void answersEnded();
    // Requests are kept and none of them can be answered any more.
    [[nodiscard]] bool allLost() const;

    std::function<void()> m_lost;
    std::unique_ptr<Hearer> m_hearer;
    QList<quint64> m_kept;
    // The kept request answered last, until the wait forgets.
    quint64 m_answered = 0;
    // Lets a posted check run only while the wait lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
