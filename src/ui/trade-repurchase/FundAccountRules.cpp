/*
 * Turns the rows of a funds reply into plain account records and makes two choices on them.
 * fundAccounts builds the list in row order, defaultAccount picks an index from it, and
 * pooledAmount takes such an index as its target, so both indexes hold only for the list they came
 * from.
 */
#include "ui/trade-repurchase/FundAccountRules.h"

#include "trade/core/TradeRows.h"
#include "trade/core/TradeRowsFund.h"
#include "ui/trade-kit/EntrustRules.h"

namespace fundaccounts {

QString FundAccount::text() const
{
    return QStringLiteral("%1(%2)").arg(bank, account);
}

QList<FundAccount> fundAccounts(const QList<FundsFlittingList>& rows, bool availableFunds)
{
    QList<FundAccount> accounts;
    accounts.reserve(rows.size());
    for (const FundsFlittingList& row : rows) {
        FundAccount account;
        account.account = row.Str1017;
        account.currency = row.Str1028;
        account.amount = availableFunds ? row.Str1078 : row.Str1079;
        account.bank = row.Str1187;
        account.hasFlag = WTRow::indexOfTag(row, u"1415") >= 0;
        account.flag = row.Str1415;
        accounts.append(account);
    }
    return accounts;
}

int defaultAccount(const QList<FundAccount>& accounts)
{
    // One row without the tag switches the flags off for the whole list. With currencies 1, 0, 0
    // and flags 0, 0, 1 the result is index 2; if a row lacks its flag it is index 1.
    const bool flagged = !accounts.isEmpty() && std::all_of(accounts.cbegin(), accounts.cend(),
                                                            [](const FundAccount& a) { return a.hasFlag; });
    int first = -1;
    for (int i = 0; i < accounts.size(); ++i) {
        if (accounts.at(i).currency != QLatin1String("0"))
            continue;
        if (first < 0)
            first = i;
        if (!flagged || accounts.at(i).flag == QLatin1String("1"))
            return flagged ? i : first;
    }
    return first;
}

QString pooledAmount(const QList<FundAccount>& accounts, int target)
{
    if (target < 0 || target >= accounts.size())
        return QString();
    qint64 micros = 0;
    for (int i = 0; i < accounts.size(); ++i) {
        if (i != target && accounts.at(i).currency == accounts.at(target).currency)
            micros += entrust::decimalMicros(accounts.at(i).amount);
    }
    // To cents, halves away from zero.
    const qint64 cents = (micros >= 0 ? micros + 5'000 : micros - 5'000) / 10'000;
    const qint64 whole = cents / 100;
    const qint64 part = cents % 100;
    // Division truncates toward zero, so -0.05 gives -5 cents, whole 0 and part -5. The 0 has lost
    // the sign, hence the separate "-"; for -1.05 whole is -1 and carries it itself.
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 && whole == 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(qAbs(part), 2, 10, QChar(u'0'));
}

} // namespace fundaccounts
