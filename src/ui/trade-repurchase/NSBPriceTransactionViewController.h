#pragma once
// NSBPriceTransactionViewController: the NEEQ limit and fixed-price order
// form (trading slot 119), opened by the NEEQ menu with its list type:
//
//   0 "限价买入" (order 81, maximum 44)   1 "限价卖出" (82, 45)
//   2 "定价买入" (83, 46)                 3 "定价卖出" (84, 47)
//
// The rows of the quote order form with its quote line and five-level
// panel. Once a quote is shown the price steps by 0.001 for a limit order
// of a code beginning "82", else by 0.01. A buy asks the maximum again
// when the price changes. The success alert's button returns to the menu.
//
// Main thread only.

#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-repurchase/NeeqOrderForm.h"

class NSBPriceTransactionViewController : public NeeqOrderForm {
public:
    static constexpr int kQuoteType = replytype::kQuoteNeeqOrder;

    NSBPriceTransactionViewController();

    void loadView() override;

protected:
    bool applyListType(int type) override;
    [[nodiscard]] bool isSell() const override { return m_type == 1 || m_type == 3; }
    [[nodiscard]] QByteArray orderBusiness() const override { return QByteArray::number(81 + m_type); }
    [[nodiscard]] QByteArray maximumBusiness() const override { return QByteArray::number(44 + m_type); }
    void quoteShown() override;
    void succeeded() override { popWhenOnTop(); }
};
