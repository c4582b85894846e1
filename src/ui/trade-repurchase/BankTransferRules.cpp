/*
 * Reads the bank list reply into BankRecord values and derives from them the link to show, the
 * picker rows, the password rule and the texts of checks and confirmation. bankRecords reads the
 * engine's table; defaultRecord, recordOfBank and recordsOfSameBank then hand out positions in its
 * list, valid only for the list they were computed from. passwordRule turns one record and a kind
 * into the rule that checkTransfer applies to the entries.
 */
#include "ui/trade-repurchase/BankTransferRules.h"

#include "trade/core/TradeDataEngine.h"

namespace banktransfer {

QList<BankRecord> bankRecords(const TradeDataEngine& engine, const QString& table)
{
    QList<BankRecord> records;
    const DataTable* replies = engine.getDataTableOfTableKey(table);
    // Without a table the list stays empty, for which defaultRecord answers -1.
    if (!replies)
        return records;
    for (int i = 0; i < replies->Lists.size(); ++i) {
        const auto value = [&](const char* tag) { return engine.getValueOfItem(QLatin1String(tag), table, i); };
        BankRecord record;
        record.bankId = value("1186");
        record.name = value("1187");
        record.currency = value("1028");
        // A missing currency becomes "0" here, so the comparisons with "0" below count such a
        // record as a yuan link.
        if (record.currency.isEmpty())
            record.currency = QStringLiteral("0");
        record.fundAccount = value("1017");
        // The order must follow Kind, because passwordRule uses the kind as the index: 0 for bank
        // to securities, 1 for securities to bank, 2 for the balance.
        record.rules[0] = value("1303");
        record.rules[1] = value("1339");
        record.rules[2] = value("1340");
        records.append(record);
    }
    return records;
}

int defaultRecord(const QList<BankRecord>& records)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).currency == QLatin1String("0"))
            return i;
    }
    return records.isEmpty() ? -1 : 0;
}

QStringList bankNames(const QList<BankRecord>& records)
{
    QStringList names;
    for (const BankRecord& record : records) {
        if (!names.contains(record.name))
            names.append(record.name);
    }
    return names;
}

int recordOfBank(const QList<BankRecord>& records, const QString& name)
{
    // Remembers the fallback. For a bank with currencies "1", "0" at rows 2 and 3 the answer is 3;
    // with "1", "2" it is 2.
    int first = -1;
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).name != name)
            continue;
        if (records.at(i).currency == QLatin1String("0"))
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

QList<int> recordsOfSameBank(const QList<BankRecord>& records, int record)
{
    QList<int> same;
    if (record < 0 || record >= records.size())
        return same;
    for (int i = 0; i < records.size(); ++i) {
        // Banks are matched by name, as in bankNames, and the given link is itself part of the
        // result.
        if (records.at(i).name == records.at(record).name)
            same.append(i);
    }
    return same;
}

PasswordRule passwordRule(const BankRecord& record, int kind)
{
    // Keeps the index within the three flags; the records query (3) ends here and asks for
    // nothing.
    if (kind < kBankToSecurities || kind > kBalance)
        return {false, false};
    QString flag = record.rules[kind];
    if (flag.isEmpty())
        flag = kind == kSecuritiesToBank ? QStringLiteral("2") : QStringLiteral("1");
    if (flag == QLatin1String("0"))
        return {false, false};
    if (flag == QLatin1String("1"))
        return {true, false};
    if (flag == QLatin1String("2"))
        return {false, true};
    return {true, true};
}

QString checkTransfer(int kind, bool hasBank, const QString& amount, const QString& bankPassword,
                      const QString& fundsPassword, const PasswordRule& rule)
{
    if (!hasBank)
        return QStringLiteral("没有银行名称不能交易。");
    if ((kind == kBankToSecurities || kind == kSecuritiesToBank) && amount.isEmpty())
        return QStringLiteral("转账金额必须要填写。");
    // The records query needs a bank only, so it passes before the password rule is looked at.
    if (kind == kRecords)
        return QString();
    if (bankPassword.isEmpty() && rule.bankPassword)
        return QStringLiteral("银行密码必须要填写。");
    if (fundsPassword.isEmpty() && rule.fundsPassword)
        return QStringLiteral("资金密码必须要填写。");
    return QString();
}

QString kindTitle(int kind)
{
    static constexpr const char16_t* kTitles[] = {u"银行转证券", u"证券转银行", u"银行余额", u"转账查询"};
    // The range test comes first, since the number indexes the four titles.
    return kind >= kBankToSecurities && kind <= kRecords ? QString::fromUtf16(kTitles[kind]) : QString();
}

QString confirmationTitle(int kind)
{
    return kindTitle(kind == kBankToSecurities || kind == kSecuritiesToBank ? kind : kBalance);
}

QString confirmationText(int kind, const QString& bank, const QString& currency, const QString& amount)
{
    QString text;
    if (kind == kBalance) {
        text = QStringLiteral("银行名称：") + bank + u'\n' + QStringLiteral("币种类型：") + currency + u'\n';
        return text + QStringLiteral("\n\n   是否确认银行余额查询？");
    }
    text = QStringLiteral("转账方向：") + confirmationTitle(kind) + u'\n';
    text += QStringLiteral("银行名称：") + bank + u'\n';
    text += QStringLiteral("币种类型：") + currency + u'\n';
    text += QStringLiteral("转账金额：") + amount + u'\n';
    return text + QStringLiteral("\n\n   是否确认转账？");
}

} // namespace banktransfer
