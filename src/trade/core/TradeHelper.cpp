/*
 * Turns trading codes into display names and prepares the small texts that trading screens need:
 * masked accounts, split lists, rows keyed by heading, and dates. The name getters scan constant
 * tables through one lookup, which hands an unknown code back unchanged. Most date texts start
 * from tradingDate, which follows the exchange clock, while getSetDate starts from the
 * application's Clock. The methods change no member state, so they can be called in any order.
 */
#include "trade/core/TradeHelper.h"

#include "platform/Clock.h"
#include "util/Util.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <algorithm>
#include <cmath>

namespace {

struct CodeName {
    const char16_t* code;
    const char16_t* name;
};

// Compares codes as text, so "01" does not match "1". The first match wins; without one the code
// itself is returned, which lets a caller show it raw and lets getNeeqEntrustType detect a miss.
template <size_t N>
QString lookUp(const CodeName (&table)[N], const QString& code)
{
    for (const CodeName& entry : table) {
        if (code == QStringView(entry.code))
            return QString::fromUtf16(entry.name);
    }
    return code;
}

// Codes 14 to 17 have no entry; "5" and "26" share a name.
// The option account's kinds share one numbering: the six orders, the
// exercise, and the lock and unlock of underlying securities as the
// maximum-quantity request names them.
constexpr CodeName kOptionEntrustTypes[] = {
    {u"1", u"买入开仓"}, {u"2", u"买入平仓"}, {u"3", u"卖出开仓"}, {u"4", u"卖出平仓"}, {u"5", u"备兑开仓"},
    {u"6", u"备兑平仓"}, {u"7", u"行权"},     {u"8", u"证券锁定"}, {u"9", u"证券解锁"},
};

constexpr CodeName kEntrustTypes[] = {
    {u"0", u"买入"},       {u"1", u"卖出"},       {u"2", u"转托管"},     {u"3", u"配股"},
    {u"4", u"撤买"},       {u"5", u"认购"},       {u"6", u"撤卖"},       {u"7", u"转股"},
    {u"8", u"红利"},       {u"9", u"手续费"},     {u"10", u"申购"},      {u"11", u"赎回"},
    {u"12", u"行权"},      {u"13", u"行权撤单"},  {u"18", u"撤单"},      {u"19", u"未知类别"},
    {u"20", u"配股缴款"},  {u"21", u"转债转股"},  {u"22", u"转债回售"},  {u"23", u"新股申购"},
    {u"24", u"新股缴款"},  {u"25", u"融资"},      {u"26", u"认购"},      {u"27", u"认估"},
    {u"28", u"指定交易"},  {u"29", u"解除指定"},  {u"30", u"预受要约"},  {u"31", u"解除预受"},
    {u"32", u"回购解除"},  {u"33", u"回购指定"},  {u"34", u"配债"},      {u"35", u"配售缴款"},
    {u"36", u"配售放弃"},  {u"37", u"对方买入"},  {u"38", u"本方买入"},  {u"39", u"即时买入"},
    {u"40", u"五档买入"},  {u"41", u"融券"},      {u"42", u"陪号"},      {u"43", u"配售"},
    {u"44", u"送股"},      {u"45", u"兑付"},      {u"46", u"托管转入"},  {u"47", u"托管转出"},
    {u"48", u"调账转入"},  {u"49", u"调账转出"},  {u"50", u"成本调整"},  {u"51", u"费用返还"},
};

// No code here also appears in kEntrustTypes, so the fallback in getNeeqEntrustType cannot hide an
// entry of either table. Several names occur twice: "66" and "83" read the same, as do "67" and
// "84".
constexpr CodeName kNeeqEntrustTypes[] = {
    {u"64", u"意向买入"}, {u"65", u"意向卖出"}, {u"66", u"定价买入"},
    {u"67", u"定价卖出"}, {u"68", u"成交确认买入"}, {u"69", u"成交确认卖出"},
    {u"81", u"限价买入"}, {u"82", u"限价卖出"}, {u"83", u"定价买入"},
    {u"84", u"定价卖出"}, {u"85", u"成交确认买入"}, {u"86", u"成交确认卖出"},
};

constexpr CodeName kDividendMethods[] = {{u"1", u"现金分红"}, {u"4", u"红利再投"}};

constexpr CodeName kCancelCodes[] = {{u"0", u"不可撤"}, {u"1", u"可撤"}};
constexpr CodeName kTransferNames[] = {{u"0", u"资金转入"}, {u"1", u"资金转出"}, {u"2", u"金额查询"}};
constexpr CodeName kCurrencyNames[] = {{u"0", u"人民币"}, {u"1", u"美元"}, {u"2", u"港币"}};

// Has no entry for "17", so getTradeTypeCode returns "17" as it stands, whereas the two tables
// below give it a name.
constexpr CodeName kTradeTypeCodes[] = {
    {u"0", u"资金账户"}, {u"1", u"客户号"},   {u"2", u"深圳A股"},     {u"3", u"上海A股"},
    {u"4", u"深圳B股"},  {u"5", u"上海B股"},  {u"6", u"深圳国债"},    {u"7", u"上海国债"},
    {u"8", u"深圳创业"}, {u"9", u"A股特别转让"}, {u"10", u"B股特别转让"}, {u"50", u"其他类别账号"},
};

// "资金帐户" is written with 帐 in this table only.
constexpr CodeName kTradeTypeNames[] = {
    {u"0", u"资金帐户"}, {u"1", u"客户号"},   {u"2", u"深A"},      {u"3", u"沪A"},
    {u"4", u"深B"},      {u"5", u"沪B"},      {u"6", u"深圳国债"}, {u"7", u"上海国债"},
    {u"8", u"深圳创业"}, {u"9", u"特A"},      {u"10", u"特B"},     {u"17", u"港股通"},
    {u"50", u"其他类别账号"},
};

// Differs from kTradeTypeNames in two entries only, the spelling of "0" and the shorter name of
// "50"; a change to a shared entry has to be made in both.
constexpr CodeName kTradeTypeCodesNew[] = {
    {u"0", u"资金账户"}, {u"1", u"客户号"},   {u"2", u"深A"},      {u"3", u"沪A"},
    {u"4", u"深B"},      {u"5", u"沪B"},      {u"6", u"深圳国债"}, {u"7", u"上海国债"},
    {u"8", u"深圳创业"}, {u"9", u"特A"},      {u"10", u"特B"},     {u"17", u"港股通"},
    {u"50", u"其他"},
};

// The account types a login form can offer, in the table's own order.
constexpr CodeName kSupportedAccountTypes[] = {
    {u"1", u"客户号"},   {u"0", u"资金账户"}, {u"3", u"上海A股"},     {u"5", u"上海B股"},
    {u"2", u"深圳A股"},  {u"4", u"深圳B股"},  {u"9", u"A股特别转让"}, {u"10", u"B股特别转让"},
};

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// Counts calendar days, so weekends and holidays are included. A negative number goes back and 0
// gives the exchange's current date.
QString dateText(int days, const QString& format)
{
    return TradeHelper::tradingDate().addDays(days).toString(format);
}

} // namespace

// The object is built on the first call, and the language guarantees that this happens once even
// with several threads. It stays owned here, so callers must not delete the pointer.
TradeHelper* TradeHelper::Instance()
{
    static TradeHelper helper;
    return &helper;
}

QString TradeHelper::getEntrustType(const QString& code) const
{
    return lookUp(kEntrustTypes, code);
}

QString TradeHelper::getOptionEntrustType(const QString& code) const
{
    return lookUp(kOptionEntrustTypes, code);
}

QString TradeHelper::getNeeqEntrustType(const QString& code) const
{
    // A name equal to the code means the lookup missed, and the general table is tried next: "64"
    // is found here, "0" comes from kEntrustTypes, and "70" is in neither and returns as "70".
    const QString name = lookUp(kNeeqEntrustTypes, code);
    return name == code ? getEntrustType(code) : name;
}

QString TradeHelper::getDividendMethod(const QString& code) const
{
    return lookUp(kDividendMethods, code);
}

QString TradeHelper::getCancelCode(const QString& code) const
{
    return lookUp(kCancelCodes, code);
}

QString TradeHelper::getTransferName(const QString& code) const
{
    return lookUp(kTransferNames, code);
}

QString TradeHelper::getCurrencyName(const QString& code) const
{
    return lookUp(kCurrencyNames, code);
}

QString TradeHelper::getTradeTypeCode(const QString& code) const
{
    return lookUp(kTradeTypeCodes, code);
}

QString TradeHelper::getTradeTypeName(const QString& code) const
{
    return lookUp(kTradeTypeNames, code);
}

QString TradeHelper::getTradeTypeCodeNew(const QString& code) const
{
    return lookUp(kTradeTypeCodesNew, code);
}

// Unlike the name getters, this drops codes it does not know. The two lists grow together, so the
// same index in both belongs to one account type. The order follows the codes passed in, not the
// table, and a code given twice appears twice.
TradeHelper::AccountSupport TradeHelper::getAccountSupport(const QStringList& codes) const
{
    AccountSupport out;
    for (const QString& code : codes) {
        for (const CodeName& entry : kSupportedAccountTypes) {
            if (code == QStringView(entry.code)) {
                out.codes.append(code);
                out.names.append(QString::fromUtf16(entry.name));
                break;
            }
        }
    }
    return out;
}

// Keeps the first two and last two characters: "12345678" becomes "12****78" and "12345" becomes
// "12*45". With four characters or fewer those ends cover everything, so nothing is starred. A
// null string becomes an empty, non-null one.
QString TradeHelper::maskAccount(const QString& account) const
{
    const qsizetype n = account.size();
    if (n <= 4)
        return account.isNull() ? QStringLiteral("") : account;
    QString masked = account;
    for (qsizetype i = 2; i < n - 2; ++i)
        masked[i] = u'*';
    return masked;
}

// Treats the arrays as parallel: finds str in array1 and returns the element at that position in
// array2. With duplicates the first position counts; no match, or an array2 too short to reach it,
// gives an empty string.
QString TradeHelper::MatchingElements(const QStringList& array1, const QStringList& array2,
                                      const QString& str) const
{
    const qsizetype i = array1.indexOf(str);
    if (i < 0 || i >= array2.size())
        return QStringLiteral("");
    return array2.at(i);
}

QStringList TradeHelper::getAccountTypeSupport(const QString& text) const
{
    return getAccountTypeSupport(text, QStringLiteral(","));
}

QStringList TradeHelper::getAccountTypeSupport(const QString& text, const QString& search) const
{
    QStringList items;
    if (text.isNull())
        return items;
    QStringView rest(text);
    while (true) {
        // Searching for an empty separator would match at position 0 each time and the loop would
        // never end; taking it as "not found" returns the whole text as one item.
        const qsizetype at = search.isEmpty() ? -1 : rest.indexOf(search);
        if (at == 0) {
            // An empty item ("1,,2", ",1") is skipped; the items after it count.
            rest = rest.mid(1);
            continue;
        }
        if (at < 0) {
            // A separator at the very end leaves nothing over, so "1,2," gives two items and no
            // empty third.
            if (!rest.isEmpty())
                items.append(rest.toString());
            break;
        }
        items.append(rest.left(at).toString());
        // Only the separator's first character is skipped.
        rest = rest.mid(at + 1);
    }
    return items;
}

// Pairs headings and fields by position, up to the shorter of the two lists, so an incomplete row
// loses its unmatched tail. If a heading repeats, the later field replaces the earlier one. A null
// row gives an empty map.
QMap<QString, QString> TradeHelper::getRowDict(const ListNormal* row) const
{
    QMap<QString, QString> dict;
    if (!row)
        return dict;
    const qsizetype n = std::min(row->WTHead.size(), row->WTField.size());
    for (qsizetype i = 0; i < n; ++i)
        dict.insert(row->WTHead.at(i), row->WTField.at(i));
    return dict;
}

// Cuts by position without checking for digits: "20300102" becomes "2030年01月02日". Anything after
// the eighth character is dropped, and a shorter text comes back unchanged.
QString TradeHelper::flagDate(const QString& date) const
{
    if (date.size() < 8)
        return date;
    return date.left(4) + u'年' + date.mid(4, 2) + u'月' + date.mid(6, 2) + u'日';
}

QDate TradeHelper::tradingDate()
{
    return Util::exchangeDateTime().date();
}

// The result is midnight in the exchange's time zone, not the computer's. A text that is not a
// real day, such as "20300230", gives an invalid QDateTime, which callers have to test for.
QDateTime TradeHelper::StringChangeDate(const QString& date) const
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        return QDateTime();
    return QDateTime(day, QTime(0, 0), Util::exchangeTimeZone());
}

QDateTime TradeHelper::getSetDate(double days) const
{
    // Fractions of a day count: 0.5 gives 43,200 seconds and -1.5 gives -129,600. What is left
    // below a second is cut off by the cast, which is reached only for finite values in range
    // because converting others to an integer is undefined.
    const double seconds = days * double(kSecondsPerDay);
    // Beyond what a date can hold the result is simply now.
    const qint64 whole = std::isfinite(seconds) && std::fabs(seconds) < 1e15 ? qint64(seconds) : 0;
    QDateTime now = Clock::currentDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now.addSecs(whole);
}

// Supplies the compact eight-digit form, which StringChangeDate can read back and flagDate can
// format. The fixed-offset methods below all go through it, so a change of format here reaches
// them too.
QString TradeHelper::getDate(int days) const
{
    return dateText(days, QStringLiteral("yyyyMMdd"));
}

QString TradeHelper::getBeginDate() const
{
    return getDate(-30);
}

QString TradeHelper::getEndDate() const
{
    return getDate(0);
}

QString TradeHelper::getNextDate() const
{
    return getDate(1);
}

QString TradeHelper::getOneWeekDate() const
{
    return getDate(7);
}

QString TradeHelper::getBeginDate7() const
{
    return getDate(-7);
}

// Same day arithmetic as getDate but with dashes, a form that StringChangeDate does not accept.
QString TradeHelper::getIntervalDate(int days) const
{
    return dateText(days, QStringLiteral("yyyy-MM-dd"));
}
