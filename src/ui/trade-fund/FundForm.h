#pragma once
// FundForm: the fund order forms (open-end, listed, money-market and ETF
// funds, investment plans, split and merge, account opening) on the
// trading form base (tradekit::TradeForm): the fund orders' texts, which
// send the customer to the order query, their 15 s result time-out, and
// the open-end fund menu.
//
// The code's look-up (askQuote, 11102 of the form's quote type) is
// awaited as a maximum is (tradekit::MaximumWait): a quote or refusal
// come after the time-out is not shown; none within MaximumWait::kSeconds
// while the form shows: the time-out notice, the name left as it is, and
// the order button asks again for the same code (askQuoteAgainIfLost).
//
// Main thread only.

#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TradeForm.h"

class FundForm : public tradekit::TradeForm {
protected:
    using FieldInput = tradekit::FieldInput;

    FundForm(const QString& name, const QString& title);

    // The open-end fund menu (command 1100), only while the form is on top.
    void showFundMenu();

    // Looks the code up, awaited.
    void askQuote(const QString& code);
    // The order button: the look-up of the code shown, lost, goes again.
    void askQuoteAgainIfLost(const QString& code);

public:
    [[nodiscard]] bool isAwaitingQuote() const { return m_quoteWait.isAwaiting(); }
    void responseC(int number, const QVariant& userobj) override;

private:
    void quoteTimedOut();

    tradekit::MaximumWait m_quoteWait{this, [this] { quoteTimedOut(); }};
    QString m_quoteCode;  // the code last looked up
    bool m_quoteLost = false;
};
