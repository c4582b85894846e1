#include "ui/trade-kit/MaximumWait.h"

#include "platform/RunLoop.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/ViewControllerHUD.h"

#include <algorithm>

namespace tradekit {

const QString MaximumWait::kNoMaximum = QStringLiteral("-");

class MaximumWait::EndHearer final : public AnswersEndedListener {
public:
    explicit EndHearer(MaximumWait& wait) : m_wait(wait) {}
    void answersEnded() override { m_wait.answersEnded(); }

private:
    MaximumWait& m_wait;
};

MaximumWait::MaximumWait(const QObject* guard, std::function<void()> timedOut)
    : m_guard(guard),
      m_timedOut(std::move(timedOut)),
      // One key per wait: the guard's other delayed calls are not touched.
      m_key(QStringLiteral("maximum-%1").arg(quintptr(this))),
      m_endHearer(std::make_unique<EndHearer>(*this))
{
}

MaximumWait::~MaximumWait()
{
    cancelTimeOut();
}

void MaximumWait::cancelTimeOut()
{
    cancelDelayedCalls(m_guard, m_key);
}

void MaximumWait::await()
{
    cancelTimeOut();
    m_sent = TradeCatalogue::Instance()->lastTicket();
    m_out.append(m_sent);
    // Listed on the engine of the moment (tests make new ones).
    TradeDataEngine::Instance()->observer.attachObserver(this);
    TradeCatalogue::Instance()->listen(m_endHearer.get());
    runAfterDelay(kSeconds, [this] { timeOut(); }, m_guard, m_key);
}

void MaximumWait::ask(std::function<bool()> send, std::function<QString()> entry)
{
    m_next = std::move(send);
    m_nextEntry = std::move(entry);
    if (!TradeCatalogue::Instance()->awaitsAnswer(m_sent))
        sendNext();
}

void MaximumWait::postNext()
{
    const quint64 post = ++*m_posts;
    // Posted, not a delayed call: a delayed call keeps the Clock's time,
    // which a fake clock holds still, while the request is due at once.
    runOnMain(
        [this, posts = std::weak_ptr<quint64>(m_posts), post] {
            const std::shared_ptr<quint64> alive = posts.lock();
            if (alive && *alive == post)
                sendNext();
        },
        m_guard);
}

void MaximumWait::sendNext()
{
    ++*m_posts;
    if (!m_next)
        return;
    const std::function<bool()> send = std::move(m_next);
    const std::function<QString()> entry = std::move(m_nextEntry);
    m_next = nullptr;
    m_nextEntry = nullptr;
    if (!send())
        return;
    await();
    if (entry)
        m_entries.insert(m_sent, entry());
}

void MaximumWait::forget()
{
    m_out.clear();
    m_entries.clear();
    m_takenEntry.clear();
    // Another code's maximum waits for none of the old code's answers.
    m_sent = 0;
    m_next = nullptr;
    m_nextEntry = nullptr;
    ++*m_posts;
    cancelTimeOut();
}

bool MaximumWait::accept()
{
    const quint64 ticket = TradeCatalogue::Instance()->answeringTicket();
    const qsizetype at = ticket == 0 ? -1 : m_out.indexOf(ticket);
    if (at < 0)
        return false;
    // An answer to a newer request stands for the older ones still out.
    m_out.remove(0, at + 1);
    const QString entry = m_entries.value(ticket);
    m_entries.erase(m_entries.begin(), m_entries.upperBound(ticket));
    // Entries newer than the ones it answers wait to be asked.
    if (m_next)
        return false;
    m_taken = ticket;
    m_takenEntry = entry;
    return true;
}

void MaximumWait::answered()
{
    if (m_out.isEmpty())
        cancelTimeOut();
}

bool MaximumWait::take()
{
    if (!accept())
        return false;
    answered();
    return true;
}

void MaximumWait::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Not while the answer is handled: the request would take over the
    // type field the other screens read the answer by.
    if (m_sent != 0 && TradeCatalogue::Instance()->answeringTicket() == m_sent)
        releaseNext();
    // A failure reply carries the request's own (even) number.
    if (number % 2 == 0)
        (void)take();
}

void MaximumWait::answersEnded()
{
    if (m_sent != 0 && !TradeCatalogue::Instance()->awaitsAnswer(m_sent))
        releaseNext();
    if (m_out.isEmpty() || !allLost())
        return;
    // Their link ended: no answer will come, so the wait ends now as at its
    // time-out, not when that time is up. Posted, after a waiting request
    // released above went: its answer is then awaited instead.
    runOnMain(
        [this, posts = std::weak_ptr<quint64>(m_posts)] {
            if (!posts.expired() && !m_out.isEmpty() && allLost())
                timeOut();
        },
        m_guard);
}

bool MaximumWait::allLost() const
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    return std::none_of(m_out.cbegin(), m_out.cend(),
                        [catalogue](quint64 ticket) { return catalogue->awaitsAnswer(ticket); });
}

void MaximumWait::releaseNext()
{
    m_sent = 0;
    if (m_next)
        postNext();
}

void MaximumWait::timeOut()
{
    // Every answer came (one taken but not shown, the screen gone): none
    // was lost.
    if (m_out.isEmpty() && !m_next)
        return;
    m_out.clear();
    m_entries.clear();
    // Its answer may still come (the catalogue keeps it for it), but the
    // entries of now are not kept waiting for it any longer.
    m_sent = 0;
    if (m_timedOut)
        m_timedOut();
    sendNext();
}

} // namespace tradekit
