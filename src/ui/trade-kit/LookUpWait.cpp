#include "ui/trade-kit/LookUpWait.h"

#include "ui/trade-framework/ViewControllerHUD.h"

namespace tradekit {

LookUpWait::LookUpWait(const QObject* guard, std::function<View*()> shownOver)
    : m_shownOver(std::move(shownOver)), m_wait(guard, [this] { timedOut(); })
{
}

void LookUpWait::asked(const QString& code)
{
    m_code = code;
    m_lost = false;
    m_out.append(code);
    m_wait.await();
}

bool LookUpWait::take()
{
    if (!m_wait.take())
        return false;
    m_answered = m_out.isEmpty() ? QString() : m_out.takeFirst();
    return true;
}

void LookUpWait::found(const QString& named)
{
    if (named.isEmpty() || named == m_answered)
        m_found = m_answered;
}

void LookUpWait::forget()
{
    m_lost = false;
    // Their answers are dropped by the wait: none of them is taken.
    m_out.clear();
    m_found.clear();
    m_wait.forget();
}

void LookUpWait::timedOut()
{
    // Every answer out is taken as lost with the link.
    m_out.clear();
    // Left meanwhile: nobody waits for it.
    View* over = m_shownOver();
    if (!over)
        return;
    m_lost = true;
    ViewControllerHUD::showTimeoutNotice(over);
}

} // namespace tradekit
