#include "ui/trade-framework/RequestWait.h"

#include "platform/RunLoop.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/WTDataEngineObserver.h"

#include <algorithm>

class RequestWait::Hearer final : public AnswersEndedListener, public WTDataEngineOberverInterface {
public:
    explicit Hearer(RequestWait& wait) : m_wait(wait) {}
    void answersEnded() override { m_wait.answersEnded(); }
    // A reply or a refusal (the request's own number) of a request kept.
    void responseC(int number, const QVariant& userobj) override
    {
        Q_UNUSED(number);
        Q_UNUSED(userobj);
        m_wait.answered(TradeCatalogue::Instance()->answeringTicket());
    }

private:
    RequestWait& m_wait;
};

RequestWait::RequestWait(std::function<void()> lost)
    : m_lost(std::move(lost)), m_hearer(std::make_unique<Hearer>(*this))
{
}

RequestWait::~RequestWait() = default;

void RequestWait::keepSent()
{
    keep(TradeCatalogue::Instance()->lastTicket());
}

void RequestWait::keep(quint64 ticket)
{
    if (ticket == 0 || m_kept.contains(ticket))
        return;
    m_kept.append(ticket);
    // Listed with the engine of the moment (tests make new ones).
    TradeDataEngine::Instance()->observer.attachObserver(m_hearer.get());
    TradeCatalogue::Instance()->listen(m_hearer.get());
}

void RequestWait::forget()
{
    m_kept.clear();
    m_answered = 0;
}

void RequestWait::answered(quint64 ticket)
{
    if (ticket != 0 && m_kept.removeOne(ticket))
        m_answered = ticket;
}

bool RequestWait::isAnswering() const
{
    const quint64 ticket = TradeCatalogue::Instance()->answeringTicket();
    return ticket != 0 && (ticket == m_answered || m_kept.contains(ticket));
}

bool RequestWait::allLost() const
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    return !m_kept.isEmpty() && std::none_of(m_kept.cbegin(), m_kept.cend(), [catalogue](quint64 ticket) {
        return catalogue->awaitsAnswer(ticket);
    });
}

void RequestWait::answersEnded()
{
    if (!allLost())
        return;
    // Told in the middle of the engine's work: the owner ends its wait
    // (and may ask again) once that is over.
    runOnMain([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired() || !allLost())
            return;
        m_kept.clear();
        if (m_lost)
            m_lost();
    });
}
