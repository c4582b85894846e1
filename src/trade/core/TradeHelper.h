#pragma once
// TradeHelper: the code-to-name tables of trading reply fields, the date
// texts of the query forms, account masking, separator lists and the
// dictionary view of a reply row.
//
// Stateless: Instance() hands out one shared object for the callers that
// expect one; every operation is const and reentrant. Code tables look
// their argument up by text equality and return it unchanged when the code
// is not in the table.
//
// Dates come from Clock::currentDateTime(), so a FakeClock fixes them in
// tests. Trading dates are the exchange's: the calendar of Asia/Shanghai,
// whatever the desktop's time zone (a customer in London or New York
// trades on the Shanghai date), never the local or the UTC date. Every
// trading screen takes "today" from here.

#include "trade/core/DataTable.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

class TradeHelper {
public:
    static TradeHelper* Instance();

    // --- code tables ---------------------------------------------------------------
    // Order kinds (tag 1026): "0" 买入, "1" 卖出 ... "51" 费用返还; 14 to 17 have no name.
    [[nodiscard]] QString getEntrustType(const QString& code) const;
    // The option account's kinds (tag 1026 of its orders and lists): "1"
    // 买入开仓, "2" 买入平仓, "3" 卖出开仓, "4" 卖出平仓, "5" 备兑开仓,
    // "6" 备兑平仓, "7" 行权, "8" 证券锁定, "9" 证券解锁.
    [[nodiscard]] QString getOptionEntrustType(const QString& code) const;
    // The NEEQ orders' kinds (tag 1026 of the NEEQ orders and lists): "81"
    // 限价买入, "82" 限价卖出, "83" 定价买入, "84" 定价卖出, "85" 成交确认买入,
    // "86" 成交确认卖出; and those of the share quotation transfer (its
    // forms and quote lists): "64" 意向买入, "65" 意向卖出, "66" 定价买入,
    // "67" 定价卖出, "68" 成交确认买入, "69" 成交确认卖出; other codes as
    // getEntrustType names them.
    [[nodiscard]] QString getNeeqEntrustType(const QString& code) const;
    // Dividend method of a fund (tag 1096): "1" 现金分红, "4" 红利再投.
    [[nodiscard]] QString getDividendMethod(const QString& code) const;
    // Cancel flag (tag 1214): "0" 不可撤, "1" 可撤.
    [[nodiscard]] QString getCancelCode(const QString& code) const;
    // Transfer direction (tag 1193): "0" 资金转入, "1" 资金转出, "2" 金额查询.
    [[nodiscard]] QString getTransferName(const QString& code) const;
    // Currency (tag 1028): "0" 人民币, "1" 美元, "2" 港币.
    [[nodiscard]] QString getCurrencyName(const QString& code) const;
    // Account and market types (tag 1021), three wordings: the long name
    // (lists), the short name (account choosers) and the short name used in
    // the shareholder-account texts of the login ("0" 资金账户, "50" 其他).
    [[nodiscard]] QString getTradeTypeCode(const QString& code) const;
    [[nodiscard]] QString getTradeTypeName(const QString& code) const;
    [[nodiscard]] QString getTradeTypeCodeNew(const QString& code) const;

    // The account types a login form offers: of the given codes, in their
    // order, those of the eight supported types, with their names.
    struct AccountSupport {
        QStringList codes;
        QStringList names;
        bool operator==(const AccountSupport&) const = default;
    };
    [[nodiscard]] AccountSupport getAccountSupport(const QStringList& codes) const;

    // An account number as the screens show it: the first two and the last
    // two characters kept, every other one "*". Texts of four characters or
    // fewer come back whole; a null text gives an empty one.
    [[nodiscard]] QString maskAccount(const QString& account) const;

    // The element of array2 at the position of the first element of array1
    // equal to str; an empty text when none is equal or array2 is too short.
    [[nodiscard]] QString MatchingElements(const QStringList& array1, const QStringList& array2,
                                           const QString& str) const;

    // Splits text at separator (its first character ends an item; the
    // callers pass single characters such as "," or "\x02"). Empty items
    // are skipped: ",1" gives "1", "1,,2" gives "1" and "2", "1,2," gives
    // "1" and "2".
    [[nodiscard]] QStringList getAccountTypeSupport(const QString& text) const;
    [[nodiscard]] QStringList getAccountTypeSupport(const QString& text, const QString& search) const;

    // A generic reply row as tag -> value (a later repeat of a tag wins).
    // Null row: empty. Pairs past the shorter of the two lists are ignored.
    [[nodiscard]] QMap<QString, QString> getRowDict(const ListNormal* row) const;

    // --- dates -----------------------------------------------------------------------
    // Today on the exchange's calendar.
    [[nodiscard]] static QDate tradingDate();
    // "yyyyMMdd" -> "yyyy年MM月dd日" (characters taken as they stand); a
    // text shorter than 8 characters comes back unchanged.
    [[nodiscard]] QString flagDate(const QString& date) const;
    // "yyyyMMdd" as midnight on the exchange's clock; an invalid QDateTime
    // when it is no such date.
    [[nodiscard]] QDateTime StringChangeDate(const QString& date) const;
    // Now plus days x 86400 s, to the whole second.
    [[nodiscard]] QDateTime getSetDate(double days) const;
    // The trading date plus days, "yyyyMMdd".
    [[nodiscard]] QString getDate(int days) const;
    [[nodiscard]] QString getBeginDate() const;   // 30 days ago
    [[nodiscard]] QString getEndDate() const;     // today
    [[nodiscard]] QString getNextDate() const;    // tomorrow
    [[nodiscard]] QString getOneWeekDate() const;  // in 7 days
    [[nodiscard]] QString getBeginDate7() const;  // 7 days ago
    // The trading date plus days, "yyyy-MM-dd".
    [[nodiscard]] QString getIntervalDate(int days) const;

private:
    TradeHelper() = default;
};
