#pragma once
// Warrant: the warrant exercise form (trading screen 24, "权证行权").
//
// Account, exercise code (quote with its own request type; the name in
// the day's up/down colour), price, quantity, and the quantity available
// (11110 of its own type, asked again at every price change). "确定"
// checks the inputs, confirms and sends one exercise order (12020) under a
// waiting alert and a 15 s result timer; the reply shows the contract
// number or the refusal. One order at a time, as on the order form.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-stock/ShareholderAccountForm.h"

#include <QtCore/QPointer>

class Warrant : public ShareholderAccountForm {
public:
    static constexpr int kSlot = tradeslot::kWarrant;
    static constexpr int kQuoteType = replytype::kQuoteWarrant;
    static constexpr int kMaxType = replytype::kMaxBuyWarrant;
    static constexpr double kResultSeconds = 15.0;

    Warrant();
    ~Warrant() override;

    void iconAction() override;
    void getMaxQuantity();
    void setClear();
    void getResults() { m_submission.timeOut(); }

    [[nodiscard]] TextField* tx1() const { return m_tx1; }
    [[nodiscard]] TextField* tx2() const { return m_tx2; }
    [[nodiscard]] TextField* tx3() const { return m_tx3; }
    [[nodiscard]] TextField* tx4() const { return m_tx4; }
    [[nodiscard]] TextField* tx5() const { return m_tx5; }
    [[nodiscard]] Button* okButton() const { return m_ok; }
    [[nodiscard]] bool isResultTimerRunning() const { return m_submission.isTimerRunning(); }
    [[nodiscard]] bool isAwaitingMaximum() const { return m_maximumWait.isAwaiting(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

protected:
    bool sendOrder() override;
    // The result alert's button only closes it.
    void resultClosed() override {}
    [[nodiscard]] int quoteType() const override { return kQuoteType; }
    void quoteArrived() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void stopEditing();
    void onQuote();
    // The quantity available at the price (11110 of the form's type).
    void requestMaximum(const QString& price);
    void maximumTimedOut();
    [[nodiscard]] QString marketForRequest() const;

    QPointer<TextField> m_tx1;
    QPointer<TextField> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<TextField> m_tx4;
    QPointer<TextField> m_tx5;
    QPointer<Button> m_ok;
    bool m_visible = false;
    tradekit::MaximumWait m_maximumWait{this, [this] { maximumTimedOut(); }};
};
