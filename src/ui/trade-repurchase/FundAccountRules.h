#pragma once
// The value decisions of the fund pooling and allocation forms: the
// customer's fund accounts from the 12093 reply, the account each form
// starts with and the amount that pooling moves.
//
// Amounts are summed as exact decimals (integer millionths of the texts),
// never through a binary float.
//
// Stateless; any thread.

#include <QtCore/QList>
#include <QtCore/QString>

struct FundsFlittingList;

namespace fundaccounts {

struct FundAccount {
    QString account;   // 1017
    QString currency;  // 1028
    QString amount;    // 1078 (available) or 1079 (withdrawable), as the login says
    QString bank;      // 1187
    QString flag;      // 1415, "1" on the main account
    bool hasFlag = false;
    // "bank(account)", as the forms show an account.
    [[nodiscard]] QString text() const;
};

// The rows of the reply; availableFunds (the login's 1562 is "1") takes
// 1078 as an account's amount, else 1079.
[[nodiscard]] QList<FundAccount> fundAccounts(const QList<FundsFlittingList>& rows, bool availableFunds);

// The account a form starts with: the first in yuan; when every row
// carries a main-account flag, the main one in yuan if there is one.
// -1 when no account is in yuan.
[[nodiscard]] int defaultAccount(const QList<FundAccount>& accounts);

// What pooling into an account moves: the amounts of every other account
// of its currency, "%.2f"; empty for a target outside the list.
[[nodiscard]] QString pooledAmount(const QList<FundAccount>& accounts, int target);

} // namespace fundaccounts
