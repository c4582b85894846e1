#include "ui/trade-kit/MaximumWait.h"

#include "platform/RunLoop.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-framework/ViewControllerHUD.h"

namespace tradekit {

const QString MaximumWait::kNoMaximum = QStringLiteral("-");

MaximumWait::MaximumWait(const QObject* guard, std::function<void()> timedOut)
    : m_guard(guard),
      m_timedOut(std::move(timedOut)),
      // One key per wait: the guard's other delayed calls are not touched.
      m_key(QStringLiteral("maximum-%1").arg(quintptr(this)))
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
    m_out.append(TradeCatalogue::Instance()->lastTicket());
    // Listed on the engine of the moment (tests make new ones).
    TradeDataEngine::Instance()->observer.attachObserver(this);
    runAfterDelay(kSeconds, [this] { timeOut(); }, m_guard, m_key);
}

void MaximumWait::forget()
{
    m_out.clear();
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
    m_taken = ticket;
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
    // A failure reply carries the request's own (even) number.
    if (number % 2 == 0)
        (void)take();
}

void MaximumWait::timeOut()
{
    // Every answer came (one taken but not shown, the screen gone): none
    // was lost.
    if (m_out.isEmpty())
        return;
    m_out.clear();
    if (m_timedOut)
        m_timedOut();
}

} // namespace tradekit
