#pragma once
// FundForm: the fund order forms (open-end, listed, money-market and ETF
// funds, investment plans, split and merge, account opening) on the
// trading form base (tradekit::TradeForm): the fund orders' texts, which
// send the customer to the order query, their 15 s result time-out, and
// the open-end fund menu.
//
// The code's look-up (lookUpQuote, 11102 of the form's quote type; or
// askFundInfo, the fund's information 11916) is awaited
// (tradekit::LookUpWait): a quote, information or refusal come after the
// time-out is not shown; none within MaximumWait::kSeconds while the form
// shows: the time-out notice, the name left as it is, and the order button
// asks again for the same code (lookUpQuoteAgainIfLost,
// askFundInfoAgainIfLost).
// An order goes on to its confirmation only with a code its look-up found
// (quoteFoundCheck, checkFundFound); while that look-up is out the order
// waits, and a code is called unknown only once its answer found nothing.
//
// Main thread only.

#include "ui/trade-fund/FundFormKit.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/TradeForm.h"

class FundForm : public tradekit::TradeForm {
protected:
    using FieldInput = tradekit::FieldInput;

    FundForm(const QString& name, const QString& title);

    // The open-end fund menu (command 1100), only while the form is on top.
    void showFundMenu();

    // Asks the fund information of the code (11916 of infoType), awaited
    // by wait: the form's own (m_infoWait) or another of its code fields'.
    static void askFundInfo(tradekit::LookUpWait& wait, const QString& code, int infoType);
    // The order button: the lost information of the code shown goes again.
    static void askFundInfoAgainIfLost(tradekit::LookUpWait& wait, const QString& code, int infoType);
    // An information or refusal of infoType's look-up came (11917 or 11916,
    // the engine's SFundCodeType): whether the form shows it.
    [[nodiscard]] static bool takeFundInfo(tradekit::LookUpWait& wait, int infoType);
    // The fund of the information just taken for wait (11917): a fund with
    // a name is found, and the order of its code may go on.
    [[nodiscard]] static std::optional<fundform::FundInfo> takenFundInfo(tradekit::LookUpWait& wait);
    // The order's check that wait found the fund of the code: false, with
    // the notice, when it did not (or its look-up is still out).
    static bool checkFundFound(const tradekit::LookUpWait& wait, const QString& code);
    // The order's check that the quote of this code was found: a quote
    // record naming it.
    [[nodiscard]] tradekit::FormCheck quoteFoundCheck(const QString& code) const
    {
        return m_quoteWait.foundCheck(code, tradekit::checktext::unknownFund());
    }

    tradekit::LookUpWait m_infoWait{this};

    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_quoteWait; }

public:
    [[nodiscard]] bool isAwaitingQuote() const { return m_quoteWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingFundInfo() const { return m_infoWait.isAwaiting(); }

private:
    tradekit::LookUpWait m_quoteWait{this};
};
