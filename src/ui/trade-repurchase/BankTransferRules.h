#pragma once
// The value decisions of the bank-securities transfer forms: the bank links
// of the bank list reply, the link shown first, the passwords a link asks
// for, the checks and the confirmation text.
//
// A bank link is one record of the reply: a bank and one currency. The
// form shows one link and sends exactly that link's bank id and currency;
// two links of one bank differ by their currency.
//
// Stateless; main thread only (the engine's reply tables, the code names).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TradeDataEngine;

namespace banktransfer {

// What the form does, by its list type.
enum Kind : int { kBankToSecurities = 0, kSecuritiesToBank = 1, kBalance = 2, kRecords = 3 };
// The title of a kind ("银行转证券" ...); empty for another number.
[[nodiscard]] QString kindTitle(int kind);

struct BankRecord {
    QString bankId;       // 1186
    QString name;         // 1187
    QString currency;     // 1028; "0" when the record has none
    QString fundAccount;  // 1017
    QString rules[3];     // 1303, 1339, 1340: the password flags of the three operations (null: none given)
};

// The links of the bank list reply kept under its number ("11131", or
// "12639" for the option account).
[[nodiscard]] QList<BankRecord> bankRecords(const TradeDataEngine& engine, const QString& table);

// The link shown first: the first in yuan, else the first.
[[nodiscard]] int defaultRecord(const QList<BankRecord>& records);
// The banks by name, each once, in the order of their first link.
[[nodiscard]] QStringList bankNames(const QList<BankRecord>& records);
// The link of a bank name the customer picked: its yuan link, else its first;
// -1 for a name of no link.
[[nodiscard]] int recordOfBank(const QList<BankRecord>& records, const QString& name);
// The links of the bank of a link, in list order (its currencies).
[[nodiscard]] QList<int> recordsOfSameBank(const QList<BankRecord>& records, int record);

// The passwords a link asks for in an operation. Its flag: "0" none, "1"
// the bank's, "2" the funds password, "3" both; a link without a flag
// takes "1" (in, balance) or "2" (out); any other flag asks for both, so
// that no password the bank may need goes unasked.
struct PasswordRule {
    bool bankPassword = true;
    bool fundsPassword = true;
};
[[nodiscard]] PasswordRule passwordRule(const BankRecord& record, int kind);

// The first check the entries fail, as its alert text; empty when they pass.
[[nodiscard]] QString checkTransfer(int kind, bool hasBank, const QString& amount, const QString& bankPassword,
                                    const QString& fundsPassword, const PasswordRule& rule);
// The confirmation's title and text of a transfer or a balance query.
[[nodiscard]] QString confirmationTitle(int kind);
[[nodiscard]] QString confirmationText(int kind, const QString& bank, const QString& currency, const QString& amount);

} // namespace banktransfer
