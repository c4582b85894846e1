/*
 * Watches the answer for a value shown beside a fund code: a time-out marks the value as lost, and
 * the order button then repeats the request.
 */
#include "ui/trade-fund/FundValueWait.h"

#include "platform/ui/TextField.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-fund/FundFormKit.h"

namespace fundform {

// The code and value pointers are kept by reference, so fields created later in buildForm are
// seen; both must outlive this object.
FundValueWait::FundValueWait(WTViewBaseController* form, const QPointer<TextField>& code,
                             const QPointer<TextField>& value, std::function<void()> ask)
    : m_form(form), m_code(code), m_value(value), m_ask(std::move(ask)), m_wait(form, [this] { timedOut(); })
{
}

void FundValueWait::drop()
{
    clearFields({m_value});
    m_wait.forget();
}

bool FundValueWait::codeComplete() const
{
    return m_code && m_code->text().size() == kCodeLength;
}

void FundValueWait::askAgainIfLost()
{
    if (codeComplete() && m_value && tradekit::MaximumWait::wasLost(*m_value))
        m_ask();
}

void FundValueWait::timedOut()
{
    // Sent, cleared or left meanwhile: no code waits for it.
    if (!m_form->isviewupdate() || !codeComplete() || !m_value)
        return;
    tradekit::MaximumWait::showLost(*m_value, m_form->view());
}

} // namespace fundform
