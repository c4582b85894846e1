#pragma once
// BankTransferController: the bank-securities transfer form of the ordinary
// account (trading slot 11; list types of BankTransferForm), opened by the
// bank-transfer menu (slot 1) and the trading menu's 银证转账 rows. After a
// login for the stock-option account every request is that account's
// variant (2315 = "1": 12638, 12632, 12636, 12578) and the bank list is
// the reply of 12638.
//
// A transfer to the bank also asks the funds of the link's currency
// (11104, or 12578); only a refusal of that shows.
//
// Main thread only.

#include "ui/trade-repurchase/BankTransferForm.h"

class BankTransferController : public BankTransferForm {
public:
    BankTransferController();

protected:
    bool requestBankList() override;
    [[nodiscard]] QString bankTable() const override;
    bool sendTransfer(const QByteArray& direction, const QByteArray& bank, const QByteArray& fundsPassword,
                      const QByteArray& bankPassword, const QByteArray& amount, const QByteArray& currency) override;
    bool sendBalance(const QByteArray& bank, const QByteArray& fundsPassword, const QByteArray& bankPassword,
                     const QByteArray& currency) override;
    void requestFunds(const QString& currency) override;
    void finished() override { popWhenOnTop(); }
    bool takeOwnReply(int number) override;

private:
    [[nodiscard]] static bool isOptionLogin();

    bool m_awaitingFunds = false;
};
