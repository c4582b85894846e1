#pragma once
// FundValueWait: a fund form's wait for the value it shows beside a code
// (the available funds, the units or shares held), kept as the order
// forms keep their maximum (tradekit::MaximumWait).
//
// The form sends the value's request and says so (asked); each answer of
// it is shown only when take() allows, so one come after the time-out, or
// after the code changed (drop or forget), is not shown. No answer within
// MaximumWait::kSeconds while the form is on screen with a complete code:
// the value shows "-" with the time-out notice, and the order button asks
// again (askAgainIfLost).
//
// Main thread only.

#include "ui/trade-kit/MaximumWait.h"

#include <QtCore/QPointer>

#include <functional>

class TextField;
class WTViewBaseController;

namespace fundform {

class FundValueWait {
public:
    // code and value are the form's own fields, made when its view is
    // built; ask sends the value's request again (and calls asked).
    FundValueWait(WTViewBaseController* form, const QPointer<TextField>& code, const QPointer<TextField>& value,
                  std::function<void()> ask);

    // The value's request went out.
    void asked() { m_wait.await(); }
    // An answer of the value's request came: whether to show it.
    [[nodiscard]] bool take() { return m_wait.take(); }
    // The answers still out no longer belong to the code.
    void forget() { m_wait.forget(); }
    // The same, and the value emptied.
    void drop();
    // The order button: a complete code whose value was lost asks again.
    void askAgainIfLost();
    [[nodiscard]] bool isAwaiting() const { return m_wait.isAwaiting(); }

private:
    void timedOut();
    [[nodiscard]] bool codeComplete() const;

    WTViewBaseController* m_form;
    const QPointer<TextField>& m_code;
    const QPointer<TextField>& m_value;
    std::function<void()> m_ask;
    tradekit::MaximumWait m_wait;
};

} // namespace fundform
