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
    m_wait.await();
}

void LookUpWait::forget()
{
    m_lost = false;
    m_wait.forget();
}

void LookUpWait::timedOut()
{
    // Left meanwhile: nobody waits for it.
    View* over = m_shownOver();
    if (!over)
        return;
    m_lost = true;
    ViewControllerHUD::showTimeoutNotice(over);
}

} // namespace tradekit
