#include "ui/trade-kit/LookUpWait.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-framework/ViewControllerHUD.h"

namespace tradekit {

LookUpWait::LookUpWait(const QObject* guard, std::function<View*()> shownOver)
    : m_shownOver(std::move(shownOver)), m_wait(guard, [this] { timedOut(); })
{
}

void LookUpWait::asked(const QString& code)
{
    // Another code: the answers out are the old one's.
    if (code != m_code)
        forget();
    m_code = code;
    m_lost = false;
    m_wait.await();
    m_out.append({TradeCatalogue::Instance()->lastTicket(), code});
}

bool LookUpWait::take()
{
    if (!m_wait.take())
        return false;
    m_answered.clear();
    const quint64 ticket = m_wait.takenTicket();
    while (!m_out.isEmpty() && m_out.first().ticket <= ticket) {
        if (m_out.first().ticket == ticket)
            m_answered = m_out.first().code;
        m_out.removeFirst();
    }
    return true;
}

void LookUpWait::found(const QString& named)
{
    if (named.isEmpty() || named == m_answered)
        m_found = m_answered;
}

FormCheck LookUpWait::foundCheck(const QString& code, const QString& unknown) const
{
    return quotedCheck(code, hasFound(code), unknown);
}

FormCheck LookUpWait::quotedCheck(const QString& code, bool quoted, const QString& unknown) const
{
    if (quoted)
        return {};
    if (FormCheck out = outCheck(code); out.fails)
        return out;
    return {true, unknown};
}

FormCheck LookUpWait::outCheck(const QString& code) const
{
    // The look-ups out are all of the code asked last. The wait's own
    // tickets tell whether one is out: a refusal the wait took before the
    // form looked at it still ends it.
    if (!code.isEmpty() && code == m_code && m_wait.isAwaiting())
        return {true, checktext::lookUpOut()};
    return {};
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
    // No answer out is awaited any more.
    m_out.clear();
    // Left meanwhile: nobody waits for it.
    View* over = m_shownOver();
    if (!over)
        return;
    if (m_askAgain && m_askAgain(m_code))
        return;
    m_lost = true;
    ViewControllerHUD::showTimeoutNotice(over);
}

} // namespace tradekit
