#pragma once
// MarginBankTransferController: the bank-securities transfer form of the
// credit account (trading slot 40, opened by the margin menu's 银证转账
// rows with list types 0 to 3 of BankTransferForm). It sends its requests
// as plain function texts (11130, 11122, 11126) whatever account kind the
// login was made for, shows no waiting alert, and after a result returns
// through the bank-transfer menu (command 900: the menu of slot 1 over the
// first two screens).
//
// Main thread only.

#include "ui/trade-repurchase/BankTransferForm.h"

class MarginBankTransferController : public BankTransferForm {
public:
    MarginBankTransferController();

protected:
    bool requestBankList() override;
    [[nodiscard]] QString bankTable() const override { return QStringLiteral("11131"); }
    bool sendTransfer(const QByteArray& direction, const QByteArray& bank, const QByteArray& fundsPassword,
                      const QByteArray& bankPassword, const QByteArray& amount, const QByteArray& currency) override;
    bool sendBalance(const QByteArray& bank, const QByteArray& fundsPassword, const QByteArray& bankPassword,
                     const QByteArray& currency) override;
    void finished() override;
};
