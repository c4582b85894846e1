#pragma once
// ConfirmEntrustController: the deal-confirmation order form of the share
// quotation transfer (trading screen 27; list type 5 "成交确认买入", 6
// "成交确认卖出").
//
// The quote order form with the counterparty seat (1059) and the agreement
// number (1347) of a deal agreed beforehand. The intention-quote menu
// presets code, seat and agreement; the share-transfer menu opens it
// empty. "确定" sends 12072 (business 68 buy, 69 sell, type "1") under a
// waiting alert and a 15 s result timer; the reply shows the contract
// number or the refusal.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/QuoteOrderForm.h"

class ConfirmEntrustController : public QuoteOrderForm {
public:
    static constexpr int kSlot = tradeslot::kConfirmEntrust;
    static constexpr int kQuoteType = replytype::kQuoteDealConfirm;
    static constexpr int kMaxBuyType = replytype::kMaxBuyDealConfirm;
    static constexpr int kMaxSellType = replytype::kHoldingsDealConfirm;

    ConfirmEntrustController();
    ~ConfirmEntrustController() override;

    void setListType(const QVariant& type) override { m_listType = type.toInt(); }
    void setGpcode(const QString& code) override { m_gpcode = code; }
    void setSeatCode(const QString& code) override { m_seatCode = code; }
    void setPromiseCode(const QString& code) override { m_promiseCode = code; }

    [[nodiscard]] int direction() const { return m_direction; }
    [[nodiscard]] TextField* tx8() const { return m_tx8; }
    [[nodiscard]] TextField* tx9() const { return m_tx9; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    bool sendConfirmed() override;
    void resultClosed() override {}
    [[nodiscard]] bool isSell() const override { return m_direction == 6; }

private:
    TextField* addCodeField(View* root, const RectF& frame);

    QPointer<TextField> m_tx8;
    QPointer<TextField> m_tx9;
    QString m_gpcode;
    QString m_seatCode;
    QString m_promiseCode;
    int m_listType = 5;
    int m_direction = 5;
};
