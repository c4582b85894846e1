#pragma once
// One order at a time, for every order form of the business areas.
//
// From the confirmation's "确定" until the reply, the result time-out or the
// customer's giving up the wait, the form's submit button is off and
// isPending() holds, so a second confirmation sends nothing. A form with a
// result time-out reaches it at once when the order's link ends (its reply
// can no longer come). The waiting alert is kept in the form's message
// field; the reply or the time-out closes it with button 0, which never
// counts as the customer's choice.
//
// A customer who placed an order always learns its contract number or its
// refusal: every order sent stays outstanding until its reply, also after
// the time-out, after the customer gave up the wait and after the form was
// left (the forms hear replies while covered), and settle() takes each
// reply once. The texts of the waiting, time-out and sent-but-unconfirmed
// alerts are the area's (OrderTexts). The time-out's or the given-up
// wait's notice tells the customer to look the order up, as its reply is
// unknown: once a reply comes and its result shows, the notice goes, also
// while it waits under other alerts, so that it never comes back over the
// answer it no longer fits.
//
// Main thread only.

#include "ui/trade-framework/RequestWait.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

class AlertView;
class AlertViewDelegate;
class Button;
class Timer;
class ViewController;

namespace tradekit {

// The texts of an order's road, by business area.
struct OrderTexts {
    QString waiting;    // the waiting alert's message
    QString timedOut;   // the result time-out's notice
    QString sentOnly;   // the notice when the customer stops waiting
};
// The stock and margin forms: the customer is sent to the day's orders.
[[nodiscard]] const OrderTexts& dayOrderTexts();
// The success text of an order with its contract number.
[[nodiscard]] QString successText(const QString& contract);
// The success alert of an order: "提示信息" with the success text and
// "返回", kept in the slot and shown.
void showOrderSuccess(QPointer<AlertView>& slot, AlertViewDelegate* delegate, const QString& contract);

class OrderSubmission;

// The customer closed an order form's alert: the success alert (kept in
// okmsg) leaves the form while it is on top; the waiting alert gives the
// wait up (OrderSubmission::waitingAlertClosed). True for either.
bool resultAlertClosed(AlertView& alert, ViewController& form, const QPointer<AlertView>& okmsg,
                       OrderSubmission& submission, bool tell = true);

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
    void setTexts(const OrderTexts& texts) { m_texts = texts; }
    OrderSubmission(const OrderSubmission&) = delete;
    OrderSubmission& operator=(const OrderSubmission&) = delete;

    void setButton(Button* submit);

    [[nodiscard]] bool isPending() const { return m_pending; }
    // Orders sent whose reply has not come yet (the time-out and giving up
    // the wait leave an order outstanding).
    [[nodiscard]] int outstanding() const { return m_outstanding; }
    [[nodiscard]] bool isTimerRunning() const;
    // Whether the alert is the waiting alert of this form.
    [[nodiscard]] bool isWaitingAlert(const AlertView& alert) const;

    // Marks the order pending, showing the waiting alert unless quiet (a
    // resend after the server's message waits without one).
    void begin(bool quiet = false);
    // After the request: off when it was refused before sending, otherwise
    // the button goes off and the result timer (if any) starts afresh.
    void sent(bool ok);
    // The road of a confirmed order: nothing while one is pending;
    // otherwise begin(quiet), the request (send: false when it was not
    // sent) and sent(). True when the order went on the road.
    bool place(const std::function<bool()>& send, bool quiet = false);
    // The customer tapped the alert: when it is the confirmation, its
    // "确定" (index 1) places the order (place(send, quiet)). True for the
    // confirmation, whichever button.
    bool confirmed(const AlertView& alert, const AlertView* confirmation, int index,
                   const std::function<bool()>& send, bool quiet = false);
    // The order is over: pending off, timer stopped, button on, waiting
    // alert closed.
    void finish();
    // A reply of the form's order arrived: false (nothing done) when none of
    // its orders is outstanding; otherwise the order is over, the notice of
    // an unanswered order goes, and the form shows the result, wherever the
    // customer is.
    bool settle();
    // The customer closed the waiting alert: the order may still be placed,
    // which the notice says (unless tell is false).
    void giveUp(bool tell = true);
    // The customer closed an alert: true when it is the waiting alert, whose
    // closing gives up the wait of a pending order (giveUp(tell)).
    bool waitingAlertClosed(const AlertView& alert, bool tell = true);
    // Closes the waiting alert without its action; the order stays pending
    // (the screen goes to the background).
    void dismissWaitingAlert();
    // The result timer's firing (tests call it directly).
    void timeOut();

private:
    std::function<AlertView*()> m_message;
    std::function<void(AlertView*)> m_setMessage;
    AlertViewDelegate* m_delegate;
    double m_resultSeconds;
    QPointer<Button> m_button;
    std::unique_ptr<Timer> m_timer;
    // The orders the result timer waits for.
    RequestWait m_requests{[this] { timeOut(); }};
    // The notice of an order whose reply is unknown, until a reply settles it.
    UnansweredNotice m_unanswered;
    OrderTexts m_texts;
    int m_outstanding = 0;
    bool m_pending = false;
};

} // namespace tradekit
