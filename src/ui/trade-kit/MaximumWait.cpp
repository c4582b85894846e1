#include "ui/trade-kit/MaximumWait.h"

#include "platform/RunLoop.h"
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
    ++m_out;
    runAfterDelay(kSeconds, [this] { timeOut(); }, m_guard, m_key);
}

void MaximumWait::forget()
{
    m_stale += m_out;
    m_out = 0;
    cancelTimeOut();
}

bool MaximumWait::accept()
{
    if (m_stale > 0) {
        --m_stale;
        return false;
    }
    if (m_out == 0)
        return false;
    --m_out;
    return true;
}

void MaximumWait::answered()
{
    if (m_out == 0)
        cancelTimeOut();
}

bool MaximumWait::take()
{
    if (!accept())
        return false;
    answered();
    return true;
}

void MaximumWait::timeOut()
{
    // Every answer came (one taken but not shown, the screen gone): none
    // was lost.
    if (m_out == 0)
        return;
    // Every answer still out is taken as lost with the link.
    m_out = 0;
    m_stale = 0;
    if (m_timedOut)
        m_timedOut();
}

} // namespace tradekit
