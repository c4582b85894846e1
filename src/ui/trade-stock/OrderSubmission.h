#pragma once
// One order at a time, for every order form of the stock screens.
//
// From the confirmation's "确定" until the reply, the result time-out or the
// customer's giving up the wait, the form's submit button is off and
// isPending() holds, so a second confirmation sends nothing. The waiting
// alert ("  委托提交中，请稍后......") is kept in the form's message field;
// the reply or the time-out closes it with button 0, which never counts as
// the customer's choice.
//
// Main thread only.

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class AlertView;
class AlertViewDelegate;
class Button;
class Timer;

namespace tradestock {

class OrderSubmission {
public:
    // resultSeconds 0: the form has no result timer. The form keeps the
    // waiting alert in its message field.
    template <class Form>
    OrderSubmission(Form& form, AlertViewDelegate* delegate, double resultSeconds)
        : OrderSubmission([&form] { return form.message(); }, [&form](AlertView* alert) { form.setMessage(alert); },
                          delegate, resultSeconds)
    {
    }
    OrderSubmission(std::function<AlertView*()> message, std::function<void(AlertView*)> setMessage,
                    AlertViewDelegate* delegate, double resultSeconds);
    ~OrderSubmission();
    OrderSubmission(const OrderSubmission&) = delete;
    OrderSubmission& operator=(const OrderSubmission&) = delete;

    void setButton(Button* submit);

    [[nodiscard]] bool isPending() const { return m_pending; }
    [[nodiscard]] bool isTimerRunning() const;
    // Whether the alert is the waiting alert of this form.
    [[nodiscard]] bool isWaitingAlert(const AlertView& alert) const;

    // Marks the order pending, showing the waiting alert unless quiet (a
    // resend after the server's message waits without one).
    void begin(bool quiet = false);
    // After the request: off when it was refused before sending, otherwise
    // the button goes off and the result timer (if any) starts afresh.
    void sent(bool ok);
    // The order is over: pending off, timer stopped, button on, waiting
    // alert closed.
    void finish();
    // The reply arrived: false (nothing done) when no order is pending.
    bool settle();
    // The customer closed the waiting alert: the order may still be placed.
    void giveUp();
    // The result timer's firing (tests call it directly).
    void timeOut();

private:
    std::function<AlertView*()> m_message;
    std::function<void(AlertView*)> m_setMessage;
    AlertViewDelegate* m_delegate;
    double m_resultSeconds;
    QPointer<Button> m_button;
    std::unique_ptr<Timer> m_timer;
    bool m_pending = false;
};

} // namespace tradestock
