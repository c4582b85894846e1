#pragma once
// IntentionEntrustBuy: the intention and fixed-price order form of the
// share quotation transfer (trading screen 26; list type 1 "意向买入", 2
// "意向卖出", 3 "定价买入", 4 "定价卖出").
//
// The quote order form without quote refresh: the quote is asked for once
// per entered code. "确定" sends 12072 with business code list type + 63
// (64 to 67), empty seat and agreement, type "2", under a waiting alert
// and a 15 s result timer; the form is emptied at once and the reply shows
// the contract number or the refusal.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/QuoteOrderForm.h"

class IntentionEntrustBuy : public QuoteOrderForm {
public:
    static constexpr int kSlot = tradeslot::kIntentionOrder;
    static constexpr int kQuoteType = replytype::kQuoteIntention;
    static constexpr int kMaxBuyType = replytype::kMaxBuyIntention;
    static constexpr int kMaxSellType = replytype::kHoldingsIntention;
    static constexpr int kOrderType = replytype::kTransferIntention;

    IntentionEntrustBuy();
    ~IntentionEntrustBuy() override;

    void setListType(const QVariant& type) override;
    [[nodiscard]] int listType() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    bool sendConfirmed() override;
    void resultClosed() override {}
    [[nodiscard]] bool isSell() const override;
    QString& enteredCode() override;
    [[nodiscard]] int orderReplyType() const override { return kOrderType; }
};
