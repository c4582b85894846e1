#pragma once
// BankTransferForm: what the two bank-securities transfer forms share (the
// ordinary and option account's, slot 11; the credit account's, slot 40).
// The list type chooses the function:
//
//   0 "银行转证券"  bank to the fund account: bank, currency, amount, passwords
//   1 "证券转银行"  fund account to the bank: the same
//   2 "银行余额"    the bank's balance: bank, currency, passwords
//   3 "转账查询"    a bank (and currency, or "全部"), then the transfer records
//                   of the history host (slot 16, list type 3)
//
// Every appearance builds the rows of the list type afresh and asks for the
// bank list. The bank picker lists each bank once; the currency picker the
// currencies of the chosen bank. Together they choose one bank link (a
// record of the bank list: bank id and currency), which the form shows and
// sends, and whose password flag for the operation decides which password
// fields are asked (the others show "无需填写" and go out empty).
//
// "确定" runs the checks, then the confirmation; its "确定" sends the
// request, one at a time, and empties the amount and the password fields.
// The reply shows its text (the transfer's message, "余额为：..." or the
// refusal) once; closing the result leaves the form, only while it is on
// top (finished()); closing the waiting alert leaves the form as well. On
// the kit's form base, the rows on the view. Passwords live in the fields
// only until they are sent or the form is left; the copies made for the
// request are wiped.
//
// Main thread only.

#include "platform/ui/TextField.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-repurchase/BankTransferRules.h"

#include <QtCore/QPointer>

class BankTransferForm : public tradekit::TradeTableForm {
public:
    // The text of a password field the link does not ask for.
    static const QString kNoPassword;

    ~BankTransferForm() override;

    void setListType(const QVariant& type) override { m_listType = type; }
    // The list type in force (taken at every appearance).
    [[nodiscard]] int kind() const { return m_kind; }

    [[nodiscard]] EntrustDropDownList* yhmc() const { return m_yhmc.data(); }
    [[nodiscard]] EntrustDropDownList* bzmc() const { return m_bzmc.data(); }
    [[nodiscard]] TextField* zzje() const { return m_zzje.data(); }
    [[nodiscard]] TextField* yhmm() const { return m_yhmm.data(); }
    [[nodiscard]] TextField* zjmm() const { return m_zjmm.data(); }
    [[nodiscard]] Button* okButton() const { return submitButton(); }
    [[nodiscard]] AlertView* msg() const { return alertMsg(); }
    [[nodiscard]] const QList<banktransfer::BankRecord>& records() const { return m_records; }
    // The link shown (-1: none).
    [[nodiscard]] int currentRecord() const { return m_current; }
    [[nodiscard]] bool isRequestPending() const { return isOrderPending(); }

    // The "确定" button: checks, then the confirmation (or the records).
    void iconAction() override;
    void btnAction() { iconAction(); }
    // Empties the amount and the password fields the link asks for.
    void setClear();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    BankTransferForm();

    // The requests of the form's account kind; false when refused unsent.
    virtual bool requestBankList() = 0;
    [[nodiscard]] virtual QString bankTable() const = 0;
    virtual bool sendTransfer(const QByteArray& direction, const QByteArray& bank, const QByteArray& fundsPassword,
                              const QByteArray& bankPassword, const QByteArray& amount,
                              const QByteArray& currency) = 0;
    virtual bool sendBalance(const QByteArray& bank, const QByteArray& fundsPassword,
                             const QByteArray& bankPassword, const QByteArray& currency) = 0;
    // The funds of a transfer to the bank (the ordinary form looks at them).
    virtual void requestFunds(const QString& currency) { Q_UNUSED(currency); }
    // The result was closed: the form leaves, only while on top.
    virtual void finished() = 0;
    // Replies of the subclass's own (the funds); true when taken.
    virtual bool takeOwnReply(int number) { Q_UNUSED(number); return false; }
    // Leaves the form when it is the screen on top.
    void popWhenOnTop() { popIfOnTop(); }

    bool sendOrder() override;
    void resultClosed() override { finished(); }
    // The customer stops waiting: the form goes; the reply still shows.
    void waitGivenUp() override { popIfOnTop(); }
    void formReply(int number, const QVariant& userobj) override;

    [[nodiscard]] static QByteArray argument(const QString& text);

private:
    void buildRows();
    void loadBanks();
    void showRecord(int record);
    void applyPasswordRule();
    void fillCurrencies();
    void handOverRecords();

    QVariant m_listType;
    int m_kind = 0;
    QPointer<View> m_container;
    QPointer<EntrustDropDownList> m_yhmc;
    QPointer<EntrustDropDownList> m_bzmc;
    QPointer<TextField> m_zzje;
    QPointer<TextField> m_yhmm;
    QPointer<TextField> m_zjmm;
    QList<banktransfer::BankRecord> m_records;
    // The links the currency picker lists (-1: "全部" of the records query).
    QList<int> m_currencyRecords;
    int m_current = -1;
    bool m_allCurrencies = false;
    banktransfer::PasswordRule m_rule;
    bool m_awaitingBanks = false;
};
