#pragma once
// NSBHBBarginTransactionViewController: the NEEQ mutual-report deal
// confirmation (trading slot 121): list type 6 "互报成交确认买入" (order 87),
// 7 "互报成交确认卖出" (88). The customer confirms a deal agreed with a
// counterparty: besides account, code, price and quantity it takes the
// counterparty's seat (1059) and shareholder account (2324) and the deal
// agreement number (1347). The quote only names the security, proposes the
// price and picks the account: no quote line, panel or maximum.
//
// The success alert's button shows the trading menu of the current mode.
//
// Main thread only.

#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-repurchase/NeeqOrderForm.h"

class NSBHBBarginTransactionViewController : public NeeqOrderForm {
public:
    static constexpr int kQuoteType = replytype::kQuoteNeeqMutual;

    NSBHBBarginTransactionViewController();

    [[nodiscard]] TextField* seatField() const { return m_seatField.data(); }
    [[nodiscard]] TextField* holderField() const { return m_holderField.data(); }
    [[nodiscard]] TextField* agreementField() const { return m_agreementField.data(); }

    void loadView() override;
    void priceTextField(PriceTextField& field, int updown) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

protected:
    bool applyListType(int type) override;
    [[nodiscard]] bool isSell() const override { return m_type == 7; }
    [[nodiscard]] QByteArray orderBusiness() const override { return isSell() ? "88" : "87"; }
    [[nodiscard]] QString checkEntries() const override;
    [[nodiscard]] QString confirmationTitle() const override { return QStringLiteral("提示"); }
    [[nodiscard]] QString confirmationMessage() const override;
    [[nodiscard]] QString seat() const override;
    [[nodiscard]] QString counterparty() const override;
    [[nodiscard]] QString agreement() const override;
    void succeeded() override { showModeMenuWhenOnTop(); }
    void codeCleared() override;

private:
    QPointer<TextField> m_seatField;
    QPointer<TextField> m_holderField;
    QPointer<TextField> m_agreementField;
};
