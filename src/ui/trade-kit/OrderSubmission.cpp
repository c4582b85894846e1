/*
 * Carries an order from its confirmation to its reply for forms that let one order be pending at a
 * time. Two states run side by side: m_pending is the form's present wait, m_outstanding counts
 * the sent orders still without a reply. place() runs begin(), the request and sent(); the wait
 * then ends in finish(), reached from a reply through settle(), from the result timer through
 * timeOut() or from the closed waiting alert through giveUp(). Only settle() lowers m_outstanding,
 * so a reply that comes after the wait ended is still taken.
 */
#include "ui/trade-kit/OrderSubmission.h"

#include "platform/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/RisingPanel.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace tradekit {

const OrderTexts& dayOrderTexts()
{
    static const OrderTexts texts{QStringLiteral("  委托提交中，请稍后......"),
                                  QStringLiteral("请求超时，请查询当日委托，确认是否成功提交"),
                                  QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交")};
    return texts;
}

QString successText(const QString& contract)
{
    return QStringLiteral("  委托请求提交成功。合同号为：") + contract;
}

void showOrderSuccess(QPointer<AlertView>& slot, AlertViewDelegate* delegate, const QString& contract)
{
    slot = new AlertView(QStringLiteral("提示信息"), successText(contract), delegate, QStringLiteral("返回"));
    slot->show();
}

bool resultAlertClosed(AlertView& alert, ViewController& form, const QPointer<AlertView>& okmsg,
                       OrderSubmission& submission, bool tell)
{
    if (&alert == okmsg.data()) {
        leaveIfOnTop(form);
        return true;
    }
    return submission.waitingAlertClosed(alert, tell);
}

OrderSubmission::OrderSubmission(std::function<AlertView*()> message, std::function<void(AlertView*)> setMessage,
                                 AlertViewDelegate* delegate, double resultSeconds)
    : m_message(std::move(message)), m_setMessage(std::move(setMessage)), m_delegate(delegate),
      m_resultSeconds(resultSeconds), m_texts(dayOrderTexts())
{
}

OrderSubmission::~OrderSubmission() = default;

void OrderSubmission::setButton(Button* submit)
{
    m_button = submit;
    RisingPanel::markSubmit(submit);
}

bool OrderSubmission::isTimerRunning() const
{
    return m_timer && m_timer->isValid();
}

bool OrderSubmission::isWaitingAlert(const AlertView& alert) const
{
    return &alert == m_message();
}

void OrderSubmission::begin(bool quiet)
{
    // Set before the quiet return, so a quiet resend also keeps a second place() from sending.
    m_pending = true;
    if (quiet)
        return;
    auto* waiting = new AlertView(QStringLiteral("提示信息"), m_texts.waiting, m_delegate, QStringLiteral("返回"));
    m_setMessage(waiting);
    waiting->show();
}

void OrderSubmission::sent(bool ok)
{
    if (!ok) {
        // Refused before sending (the engine told why): nothing to wait for.
        finish();
        return;
    }
    // Counted only here: an order refused before sending has no reply to expect.
    ++m_outstanding;
    if (m_button)
        m_button->setEnabled(false);
    if (m_resultSeconds <= 0)
        return;
    // From here both the timer and m_requests can call timeOut(). An earlier order's timer is
    // stopped first, so that it cannot end this wait early.
    m_requests.keepSent();
    if (m_timer)
        m_timer->invalidate();
    m_timer = Timer::scheduled(m_resultSeconds, false, [this](Timer&) { timeOut(); });
}

bool OrderSubmission::place(const std::function<bool()>& send, bool quiet)
{
    if (m_pending)
        return false;
    begin(quiet);
    sent(send());
    return true;
}

bool OrderSubmission::confirmed(const AlertView& alert, const AlertView* confirmation, int index,
                                const std::function<bool()>& send, bool quiet)
{
    if (&alert != confirmation)
        return false;
    if (index == 1)
        place(send, quiet);
    // True even when place() sent nothing: the alert was the confirmation all the same.
    return true;
}

void OrderSubmission::finish()
{
    m_pending = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_requests.forget();
    if (m_button)
        m_button->setEnabled(true);
    dismissWaitingAlert();
}

void OrderSubmission::dismissWaitingAlert()
{
    if (AlertView* waiting = m_message()) {
        // The field is emptied before the dismissal, so if that is reported as a closing,
        // waitingAlertClosed() no longer knows the alert and does not give the wait up.
        m_setMessage(nullptr);
        waiting->dismissWithClickedButtonIndex(0, false);
    }
}

bool OrderSubmission::settle()
{
    if (m_outstanding <= 0)
        return false;
    // After a time-out with one order out, the late reply takes the count from 1 to 0, skips
    // finish() as nothing is pending, and still closes the notice.
    --m_outstanding;
    if (m_pending)
        finish();
    m_unanswered.close();
    return true;
}

void OrderSubmission::giveUp(bool tell)
{
    // The alert is closing itself already.
    m_setMessage(nullptr);
    finish();
    if (tell)
        m_unanswered.show(m_texts.sentOnly);
}

bool OrderSubmission::waitingAlertClosed(const AlertView& alert, bool tell)
{
    if (!isWaitingAlert(alert))
        return false;
    if (m_pending)
        giveUp(tell);
    return true;
}

void OrderSubmission::timeOut()
{
    // The second of the two callers finds nothing pending and shows no second notice.
    if (!m_pending)
        return;
    finish();
    m_unanswered.show(m_texts.timedOut);
}

} // namespace tradekit
