#pragma once
// FundForm: the fund order forms (open-end, listed, money-market and ETF
// funds, investment plans, split and merge, account opening) on the
// trading form base (tradekit::TradeForm): the fund orders' texts, which
// send the customer to the order query, their 15 s result time-out, and
// the open-end fund menu.
//
// Main thread only.

#include "ui/trade-kit/TradeForm.h"

class FundForm : public tradekit::TradeForm {
protected:
    using FieldInput = tradekit::FieldInput;

    FundForm(const QString& name, const QString& title);

    // The open-end fund menu (command 1100), only while the form is on top.
    void showFundMenu();
};
