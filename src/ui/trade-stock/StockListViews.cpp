/*
 * Describes the stock query lists as data and builds the views that show them. An entry joins a
 * show type to its answer number, titles, row action, request function and the catalogue members
 * holding its rows and total. A view's constructor looks its entry up by show type, in one table
 * for the query host and another for the history host. Requests take paging, dates and filters
 * from the StockListRequest at call time, while some option lists also read stored defaults or
 * login data. Cancel entries point to a separate record that builds the cancel request from the
 * chosen row.
 */
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-stock/StockListViews.h"

#include "market/engine/DataEngine.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-framework/leftLabelCell.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <QtCore/QHash>

// Static, so one flag serves all instances of the class: isListening() answers the same for two
// views that exist at once, and setting it for one sets it for the other.
bool WTTableView11132::IsView11132 = false;
bool WTTableView12098::IsView12098 = false;

namespace {

using Cat = TradeCatalogue;
using Req = StockListRequest;

// The HK-connect order form.
constexpr int kStockListHKOrderSlot = tradeslot::kHKConnectOrder;
// The request type the holdings list gives 11146 (the order form uses 10).
constexpr int kStockListHoldingsType = replytype::kHoldingsList;
// Passed as the last argument of 11104 by list 12, in the way list 0 passes its own type to 11146.
constexpr int kStockListFundsType = 20;

using tradekit::numberArg;
using tradekit::textArg;

// The value as UTF-8 cut to at most maxBytes on a character boundary.
QByteArray stockListUtf8(const QString& text, int maxBytes)
{
    return tradekit::fitUtf8Bytes(text, maxBytes);
}

// A row's value of a tag as the 20-byte field of a request (99 for 1800).
QByteArray stockListRowValue(const ListNormal& row, const char16_t* tag)
{
    const QStringView name(tag);
    // The cut counts bytes, not characters: a name of seven Chinese characters is 21 bytes in
    // UTF-8, so it goes out as the first six (18 bytes). Tag 1800 has the larger limit, so a
    // 25-byte serial stays whole where a 25-byte code would lose its end.
    return stockListUtf8(WTRow::valueOfTag(row, name), name == u"1800" ? 99 : 19);
}

// A request the catalogue has no builder for: the list's own fields.
bool stockListOwnRequest(Cat& c, QByteArrayView function, const QList<std::pair<const char*, QByteArray>>& pairs)
{
    // The fields keep the order of the pairs, and nothing is cut or checked here, so the caller
    // must pass values already in the form the request needs.
    QList<trade::TradeField> fields;
    fields.reserve(pairs.size());
    for (const auto& [tag, value] : pairs)
        fields.append(trade::TradeField{QByteArray(tag), value});
    return c.engine().requestCLogin(function, fields);
}

QByteArray stockListDefault(const char* key)
{
    // Read when the request is built, not when the table is, so whoever opens lists 21 or 22 must
    // store the choice before the list loads.
    return UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(key)).toUtf8();
}

QByteArray stockListDefaultNumber(const char* key)
{
    // The stored integer goes out as decimal text, since request fields are byte strings.
    return QByteArray::number(UserDefaults::standardUserDefaults().integerForKey(QString::fromLatin1(key)));
}

QByteArray stockListFirst(const QStringList& values)
{
    // value(0) gives an empty string when the login has no accounts, so the request is still
    // built, with an empty field.
    return textArg(values.value(0));
}

// 12586 names the account of the collateral login (12234), when there is one.
QByteArray stockListCollateral(const Cat& c, bool account)
{
    // The parameter only keeps the call uniform with the other helpers; the account is read from
    // the TradeCatalogue singleton.
    Q_UNUSED(c);
    return stockListLinkedAccount(account);
}

const StockRowCancel kStockCancel11114 = {
    QStringLiteral("交易撤单"), 11115,
    [](Cat& c, const ListNormal& row) {
        // The market goes out as 1003: the row's 1021 when it has one.
        const QByteArray market =
            WTRow::indexOfTag(row, u"1021") >= 0 ? stockListRowValue(row, u"1021") : stockListRowValue(row, u"1003");
        // The market was chosen by the presence of the tag, not by its content: a row that carries
        // an empty 1021 sends an empty market, and 1003 is used only when the row has no 1021 at
        // all.
        return c.request11114({.tag1212 = "1", .code = stockListRowValue(row, u"1036"),
            .name = stockListRowValue(row, u"1037"), .business = stockListRowValue(row, u"1026"),
            .contract = stockListRowValue(row, u"1042"), .shareholderAccount = stockListRowValue(row, u"1019"),
            .exchange = market, .serial = stockListRowValue(row, u"1800")});
    },
    [](const Cat& c) { return c.WTCD1208; }};

// Used by list 9. The last function of each cancel record names the catalogue member to read for
// that cancel, so it must change together with the request function.
const StockRowCancel kStockCancel12348 = {
    QStringLiteral("撤单"), 12349,
    [](Cat& c, const ListNormal& row) {
        // Positional arguments: code, contract, shareholder account, market, serial. Unlike 11114
        // there is no fallback to 1003, so the row itself must carry 1021.
        return c.request12348(stockListRowValue(row, u"1036"), stockListRowValue(row, u"1042"),
                              stockListRowValue(row, u"1019"), stockListRowValue(row, u"1021"),
                              stockListRowValue(row, u"1800"));
    },
    [](const Cat& c) { return c.FUN12348STR1208; }};

const StockRowCancel kStockCancel12084 = {
    QStringLiteral("基金定时定额取消确认"), 12085,
    [](Cat& c, const ListNormal& row) {
        // Used by list 15. The rows come from 12086 and are identified by these four tags, not by
        // the serial 1800 that the other cancels send.
        return c.request12084(stockListRowValue(row, u"1115"), stockListRowValue(row, u"1090"),
                              stockListRowValue(row, u"1038"), stockListRowValue(row, u"1042"));
    },
    [](const Cat& c) { return c.JJDTXH1028; }};

// The serial 1800 is the only thing taken from the row, so this cancel depends on the longer
// 99-byte limit of stockListRowValue().
const StockRowCancel kStockCancel12564 = {
    QStringLiteral("撤单"), 12565,
    [](Cat& c, const ListNormal& row) { return c.request12564(stockListRowValue(row, u"1800"), "1"); },
    [](const Cat& c) { return c.Fun12564No1208; }};

// A list of the option account: its order kinds (1026) by the option names.
StockListKind stockListOption(StockListKind kind)
{
    // The table's initializers stop before entrustNames, so it is set on the copy passed in. An
    // option list added without this wrapper would keep the default names for its order kinds.
    kind.entrustNames = WTRow::EntrustNames::Option;
    return kind;
}

// A quote list of the share quotation transfer: its kinds (1026, intention
// and fixed-price buys and sells) by their names.
StockListKind stockListTransfer(StockListKind kind)
{
    // Wraps lists 6 and 7, the two 12074 lists.
    kind.entrustNames = WTRow::EntrustNames::Neeq;
    return kind;
}

// The query host's lists, one row per show type.
const QList<StockListKind>& stockListTable()
{
    // Built once, on the first call. Show types are keys, not positions: 10, 16 and 23 are not
    // used, so never index the table with one. Where an entry has a request function, its answer
    // number is the request's plus one, as with 11146 and 11147. Entry 24 has a null request
    // function, which must be tested before calling. Lists 4 and 12 ignore the start and count
    // they are given.
    static const QList<StockListKind> table = {
        {0, 11147, QStringLiteral("持股明细"), StockRowAction::HoldingSell, QStringLiteral("持股明细"),
         [](Cat& c, const Req& r) {
             // The entry ends with the slot that goes with HoldingSell: the EntrustBuy form here,
             // the HK-connect order form in list 25.
             return c.request11146("", "", numberArg(r.start), numberArg(r.num), kStockListHoldingsType);
         },
         listRows(&Cat::CGMX11146), listTotal(&Cat::CGMXCOUNT), nullptr, nullptr, 0, EntrustBuy::kSlot},
        {1, 11135, QStringLiteral("当日委托"), StockRowAction::Detail, QStringLiteral("当日委托"),
         [](Cat& c, const Req& r) { return c.request11134(numberArg(r.start), numberArg(r.num), "", ""); },
         listRows(&Cat::DRWT11134), listTotal(&Cat::DRWTCOUNT)},
        {2, 11141, QStringLiteral("当日成交"), StockRowAction::Detail, QStringLiteral("当日成交"),
         [](Cat& c, const Req& r) {
             return c.request11140(numberArg(r.start), numberArg(r.num), "", "", "");
         },
         listRows(&Cat::DRCJ11140), listTotal(&Cat::DRCJCOUNT)},
        {3, 11133, QStringLiteral("交易撤单"), StockRowAction::Cancel, QStringLiteral("交易撤单"),
         [](Cat& c, const Req& r) {
             // Each Cancel entry (3, 9, 15 and 20) also names its cancel record; the action alone
             // does not say which request a row needs.
             return c.request11132(numberArg(r.start), numberArg(r.num), "", "2");
         },
         listRows(&Cat::JYCD11132), listTotal(&Cat::JYCDCOUNT), &kStockCancel11114},
        {4, 12093, QStringLiteral("资金账号明细"), StockRowAction::Detail, QStringLiteral("资金账号明细"),
         [](Cat& c, const Req&) { return c.request12092("2"); }, listRows(&Cat::ZJDB12093),
         listTotal(&Cat::COUNT12093)},
        {5, 12099, QStringLiteral("当日调拨流水"), StockRowAction::Detail, QStringLiteral("当日内转流水"),
         [](Cat& c, const Req& r) { return c.request12098("9", numberArg(r.start), numberArg(r.num)); },
         listRows(&Cat::DRDB12099), listTotal(&Cat::COUNT12099)},
        stockListTransfer({6, 12075, QStringLiteral("意向行情查询"), StockRowAction::IntentionQuote, QString(),
         [](Cat& c, const Req& r) { return c.request12074(numberArg(r.start), numberArg(r.num), "", ""); },
         listRows(&Cat::GFZR12074), listTotal(&Cat::GFZRCOUNT)}),
        stockListTransfer({7, 12075, QStringLiteral("意向行情查询"), StockRowAction::IntentionQuote, QString(),
         [](Cat& c, const Req& r) {
             // Differs from list 6 only in passing the code and its type. Both read the same
             // GFZR12074 rows and total, so the two lists have no separate stores.
             return c.request12074(numberArg(r.start), numberArg(r.num), textArg(r.code),
                                   textArg(r.codeType));
         },
         listRows(&Cat::GFZR12074), listTotal(&Cat::GFZRCOUNT)}),
        {8, 12345, QStringLiteral("当日委托查询"), StockRowAction::Detail, QStringLiteral("当日委托查询"),
         [](Cat& c, const Req& r) {
             return c.request12344("", "", numberArg(r.start), numberArg(r.num));
         },
         listRows(&Cat::HBDRWT12344), listTotal(&Cat::HBDRWTCOUNT)},
        {9, 12345, QStringLiteral("撤单"), StockRowAction::Cancel, QString(),
         [](Cat& c, const Req& r) {
             // Same function as list 8 with "1" as the second argument instead of an empty one.
             // Both lists read HBDRWT12344, so after switching between them the rows must be
             // requested again before they are used for a cancel.
             return c.request12344("", "1", numberArg(r.start), numberArg(r.num));
         },
         listRows(&Cat::HBDRWT12344), listTotal(&Cat::HBDRWTCOUNT), &kStockCancel12348},
        {11, 12437, QStringLiteral("电子合同状态查询"), StockRowAction::Detail, QStringLiteral("电子合同状态查询"),
         [](Cat& c, const Req& r) { return c.request12436("", numberArg(r.start), numberArg(r.num)); },
         listRows(&Cat::NSMU12436), listTotal(&Cat::COUNT12436)},
        {12, 11105, QStringLiteral("资金查询"), StockRowAction::Detail, QStringLiteral("资金查询"),
         [](Cat& c, const Req&) { return c.request11104("0", "1", "", kStockListFundsType); },
         listRows(&Cat::ZCCX11104), listTotal(&Cat::COUNT11104)},
        {13, 12427, QStringLiteral("当日委托查询"), StockRowAction::Detail, QStringLiteral("当日委托查询"),
         [](Cat& c, const Req& r) {
             // 1206 carries the start row and 1277 the number of rows; the same pair pages the
             // other requests built this way.
             return stockListOwnRequest(c, "12426",
                                        {{"1206", numberArg(r.start)}, {"1277", numberArg(r.num)}});
         },
         listRows(&Cat::NSMU12426), listTotal(&Cat::COUNT12427)},
        {14, 12087, QStringLiteral("基金定时定额查询"), StockRowAction::Detail, QStringLiteral("基金定时定额查询"),
         [](Cat& c, const Req& r) {
             return stockListOwnRequest(c, "12086",
                                        {{"1206", numberArg(r.start)}, {"1277", numberArg(r.num)}});
         },
         listRows(&Cat::NSMU12086), listTotal(&Cat::COUNT12087)},
        {15, 12087, QStringLiteral("基金定时定额取消"), StockRowAction::Cancel, QString(),
         [](Cat& c, const Req& r) {
             // The request and the rows are those of list 14; only the action, the titles and the
             // cancel record differ. A change to the 12086 fields belongs in both entries.
             return stockListOwnRequest(c, "12086",
                                        {{"1206", numberArg(r.start)}, {"1277", numberArg(r.num)}});
         },
         listRows(&Cat::NSMU12086), listTotal(&Cat::COUNT12087), &kStockCancel12084},
        stockListOption({17, 12573, QStringLiteral("当日委托查询"), StockRowAction::Detail, QStringLiteral("当日委托查询"),
         [](Cat& c, const Req& r) {
             // Designated initializers must follow the declaration order of the struct, which is
             // why start and count lead here but come after contract in 12574.
             return c.request12572({.start = numberArg(r.start), .count = numberArg(r.num),
                 .optionContract = "", .underlying = "", .business = "", .cancellableOnly = "0", .contract = "",
                 .tradingSystem = "1"});
         },
         listRows(&Cat::GGQQDRWT12572), listTotal(&Cat::COUNT12572)}),
        stockListOption({18, 12577, QStringLiteral("当日成交查询"), StockRowAction::Detail, QStringLiteral("当日成交查询"),
         [](Cat& c, const Req& r) {
             return c.request12576({.start = numberArg(r.start), .count = numberArg(r.num),
                 .optionContract = "", .underlying = "", .business = "", .contract = "", .tradingSystem = "1"});
         },
         listRows(&Cat::GGQQDRCJ12576), listTotal(&Cat::COUNT12576)}),
        stockListOption({19, 12581, QStringLiteral("持仓查询"), StockRowAction::Operation, QString(),
         [](Cat& c, const Req& r) {
             // The second argument is the stored GGQQString2286, read afresh for each page; if it
             // changed between two pages, they would answer different queries. The entry also
             // names a second row list, CGMX12580Reconfig, beside the raw rows.
             return c.request12580("", stockListDefaultNumber("GGQQString2286"), numberArg(r.start),
                                   numberArg(r.num), "1");
         },
         listRows(&Cat::CGMX12580), listTotal(&Cat::COUNT12580), nullptr, listRows(&Cat::CGMX12580Reconfig), 8}),
        stockListOption({20, 12575, QStringLiteral("撤单"), StockRowAction::Cancel, QString(),
         [](Cat& c, const Req& r) {
             // The cancel of this list sends only tag 1800, so the row handed to it must still
             // carry that tag.
             return c.request12574({.optionContract = "", .underlying = "", .business = "", .contract = "",
                 .start = numberArg(r.start), .count = numberArg(r.num), .tradingSystem = "1"});
         },
         listRows(&Cat::GGQQJYCD12574), listTotal(&Cat::COUNT12574), &kStockCancel12564,
         listRows(&Cat::GGQQJYCD12574Reconfig), 8}),
        stockListOption({21, 12587, QStringLiteral("可锁定证券"), StockRowAction::Operation, QString(),
         [](Cat& c, const Req& r) {
             // Market and account are both the first element of the login's parallel lists, so
             // they describe the same account. The linked login fills 1755 with its shareholder
             // account and 2321 with its other account string; both are empty together when no
             // linked account applies.
             return c.request12586({.accountType = stockListFirst(c.engine().GDYD1021),
                 .shareholderAccount = stockListFirst(c.engine().GDYD1019), .tag1755 = stockListCollateral(c, true),
                 .tag2321 = stockListCollateral(c, false), .underlying = "",
                 .business = stockListDefault("GGQQString1026"), .start = numberArg(r.start),
                 .count = numberArg(r.num), .tradingSystem = "1"});
         },
         listRows(&Cat::NSMU12586), listTotal(&Cat::COUNT12586), nullptr, listRows(&Cat::NSMU12586Reconfig), 6}),
        stockListOption({22, 12569, QStringLiteral("合约列表"), StockRowAction::Operation, QString(),
         [](Cat& c, const Req& r) {
             // Underlying and call or put come from defaults stored beforehand, not from the
             // StockListRequest, so setting a code on the request has no effect on this list.
             return c.request12568({.optionContract = "", .underlying = stockListDefault("GGQQString12568_2287"),
                 .callOrPut = stockListDefaultNumber("GGQQString12568_2288"), .tradingSystem = "1",
                 .start = numberArg(r.start), .count = numberArg(r.num)});
         },
         listRows(&Cat::NSMU12568), listTotal(&Cat::COUNT12568), nullptr, listRows(&Cat::NSMU12568Reconfig), 8}),
        {24, 12423, QStringLiteral("授信额度变更查询"), StockRowAction::None, QString(), nullptr,
         listRows(&Cat::NSMU12422), listTotal(&Cat::COUNT12422)},
        {25, 12655, QStringLiteral("持股明细"), StockRowAction::HoldingSell, QStringLiteral("持股明细"),
         [](Cat& c, const Req& r) {
             return c.request12654("1", numberArg(r.start), numberArg(r.num), "3");
         },
         listRows(&Cat::ZJGF12654), listTotal(&Cat::COUNT12654), nullptr, nullptr, 0, kStockListHKOrderSlot},
    };
    // Handed out by reference and never changed afterwards, so pointers to its entries stay valid
    // while the program runs. A table built per call would leave them dangling.
    return table;
}

// The history host's lists.
const QList<StockListKind>& stockDateListTable()
{
    // Numbered independently of the query host's table: show type 0 is 11137 here and 11147 there,
    // so a type means nothing without its table. Types 2 and 6 are not used.
    static const QList<StockListKind> table = {
        {0, 11137, QStringLiteral("历史委托"), StockRowAction::Detail, QStringLiteral("历史委托"),
         [](Cat& c, const Req& r) {
             return c.request11136(textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&Cat::LSWT11136), listTotal(&Cat::LSWTCOUNT)},
        {1, 11143, QStringLiteral("历史成交"), StockRowAction::Detail, QStringLiteral("历史成交"),
         [](Cat& c, const Req& r) {
             return c.request11142({.startDate = textArg(r.begin), .endDate = textArg(r.end),
                 .start = numberArg(r.start), .count = numberArg(r.num), .tag1217 = "", .code = "",
                 .business = ""});
         },
         listRows(&Cat::LSCJ11142), listTotal(&Cat::LSCJCOUNT)},
        {3, 11125, QStringLiteral("转账查询"), StockRowAction::Detail, QStringLiteral("转账查询"),
         [](Cat& c, const Req& r) {
             // Bank and currency come from the request along with the dates. This entry serves
             // logins other than the stock-option account, for which stockDateListKind() answers
             // with its own entry.
             return c.request11124({.bank = textArg(r.bankid), .startDate = textArg(r.begin),
                 .endDate = textArg(r.end), .start = numberArg(r.start), .count = numberArg(r.num),
                 .currency = textArg(r.moneyid)});
         },
         listRows(&Cat::ZZCX11124), listTotal(&Cat::ZZCXCOUNT)},
        {4, 12097, QStringLiteral("历史调拨流水"), StockRowAction::Detail, QStringLiteral("历史调拨流水"),
         [](Cat& c, const Req& r) {
             return c.request12096("9", textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&Cat::LSZJ12097), listTotal(&Cat::COUNT12097)},
        {5, 11151, QStringLiteral("资金流水"), StockRowAction::Detail, QStringLiteral("资金流水"),
         [](Cat& c, const Req& r) {
             // The "9" that 12096 takes first is the third argument here; the arguments are
             // positional, so follow each builder's own order.
             return c.request11150(textArg(r.begin), textArg(r.end), "9", numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&Cat::ZJLS11150), listTotal(&Cat::ZJLSCOUNT)},
        {7, 12431, QStringLiteral("历史委托查询"), StockRowAction::Detail, QStringLiteral("历史委托查询"),
         [](Cat& c, const Req& r) {
             // 1022 and 1023 carry the first and last date, ahead of the usual paging pair.
             return stockListOwnRequest(c, "12430",
                                        {{"1022", textArg(r.begin)}, {"1023", textArg(r.end)},
                                         {"1206", numberArg(r.start)}, {"1277", numberArg(r.num)}});
         },
         listRows(&Cat::NSMU12430), listTotal(&Cat::COUNT12431)},
        {8, 12439, QStringLiteral("查询电子合同流水"), StockRowAction::Detail, QStringLiteral("查询电子合同流水"),
         [](Cat& c, const Req& r) {
             return c.request12438("", textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&Cat::NSMU12438), listTotal(&Cat::COUNT12438)},
        stockListOption({9, 12589, QStringLiteral("历史委托查询"), StockRowAction::Detail, QStringLiteral("历史委托查询"),
         [](Cat& c, const Req& r) {
             return c.request12588({.startDate = textArg(r.begin), .endDate = textArg(r.end),
                 .optionContract = "", .underlying = "", .business = "", .contract = "",
                 .start = numberArg(r.start), .count = numberArg(r.num), .tradingSystem = "1"});
         },
         listRows(&Cat::GGQQLSWT12588), listTotal(&Cat::COUNT12588)}),
        stockListOption({10, 12591, QStringLiteral("历史成交查询"), StockRowAction::Detail, QStringLiteral("历史成交查询"),
         [](Cat& c, const Req& r) {
             // Takes the same fields as 12588 above but fills its own rows and total, so orders
             // and trades do not overwrite each other.
             return c.request12590({.startDate = textArg(r.begin), .endDate = textArg(r.end),
                 .optionContract = "", .underlying = "", .business = "", .contract = "",
                 .start = numberArg(r.start), .count = numberArg(r.num), .tradingSystem = "1"});
         },
         listRows(&Cat::GGQQLSCJ12590), listTotal(&Cat::COUNT12590)}),
    };
    return table;
}

const StockListKind* stockListFind(const QList<StockListKind>& table, int showType)
{
    // The first match wins, so a second entry with the same show type would never be reached.
    for (const StockListKind& kind : table) {
        if (kind.showType == showType)
            return &kind;
    }
    // An unknown type is a normal result: the 11132 and 12098 views ask for -1 when built with a
    // type that is not theirs, and so get a null kind.
    return nullptr;
}

QList<int> stockListTypesOf(const QList<StockListKind>& table)
{
    QList<int> types;
    for (const StockListKind& kind : table)
        types.append(kind.showType);
    // Table order, not sorted. The query host's result includes 24, although that entry has no
    // request function.
    return types;
}

} // namespace

const StockListKind* stockListKind(int showType)
{
    return stockListFind(stockListTable(), showType);
}

const StockListKind* stockDateListKind(int showType)
{
    // After a login for the stock-option account the transfer records are
    // that account's (12634).
    static const StockListKind optionTransfers = {
        3, 12635, QStringLiteral("转账查询"), StockRowAction::Detail, QStringLiteral("转账查询"),
        [](Cat& c, const Req& r) {
            // The fields of the ordinary transfer request plus tradingSystem. The rows go to
            // separate members, and the entry's last value, 11125, is the answer number of the
            // ordinary transfer list.
            return c.request12634({.bank = textArg(r.bankid), .startDate = textArg(r.begin),
                .endDate = textArg(r.end), .start = numberArg(r.start), .count = numberArg(r.num),
                .currency = textArg(r.moneyid), .tradingSystem = "1"});
        },
        listRows(&Cat::ZZCX12634), listTotal(&Cat::ZZCX12635COUNT), nullptr, nullptr, 0, 0, QStringLiteral("返回"),
        11125};
    // Must come before the table look-up, which would otherwise find the ordinary entry 3. The
    // account type is tested on each call, so a kind fetched before a new login may no longer be
    // the right one.
    if (showType == 3 && DataEngine::Instance()->currentTransactionType == 2)
        return &optionTransfers;
    return stockListFind(stockDateListTable(), showType);
}

QByteArray stockListLinkedAccount(bool shareholder)
{
    // Tag 1831 of the login other than 1: the option account speaks for itself.
    const QString& flag = TradeDataEngine::Instance()->str1831;
    const QList<ITEM12234>& linked = TradeCatalogue::Instance()->LIST12234;
    // An empty flag counts like "1": with flag "" or "1" and a linked login the account is
    // returned, with flag "0" the result is empty even if linked logins exist. The emptiness test
    // also guards the first() calls below.
    if ((!flag.isEmpty() && flag != QLatin1String("1")) || linked.isEmpty())
        return QByteArray();
    // Only the first linked login is used. The limit counts GB18030 bytes, where a common Chinese
    // character takes two, unlike the UTF-8 limits of the row values.
    return tradekit::fitGB18030Bytes(shareholder ? linked.first().str1019 : linked.first().str1016, 31);
}

QList<int> stockListTypes()
{
    return stockListTypesOf(stockListTable());
}

QList<int> stockDateListTypes()
{
    return stockListTypesOf(stockDateListTable());
}

// ----- WTTableView11132

WTTableView11132::WTTableView11132(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockListKind(type == 3 ? 3 : -1))
{
}

bool WTTableView11132::isListening() const
{
    // Reads the class-wide flag, so whoever shows or hides this list must keep the flag in step.
    return IsView11132;
}

// ----- WTTableView12098

WTTableView12098::WTTableView12098(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockListKind(type == 5 ? 5 : -1))
{
}

bool WTTableView12098::isListening() const
{
    return IsView12098;
}

void WTTableView12098::response12099(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    // The reply's arguments are not needed: the kind names the catalogue members that hold the
    // rows, so reloading is enough to show them.
    reloadTableData();
}

// Deliberately empty override: a failed request neither reloads the table nor runs the base
// class's handling, so what is on screen stays.
void WTTableView12098::responseError(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
}

// ----- the host lists

WTCollectionTableView::WTCollectionTableView(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockListKind(type))
{
}

// Goes through stockDateListKind(), so type 3 becomes the 12634 list after a stock-option login.
// Types 2 and 6 give a null kind; take the type from stockDateListTypes().
WTDateCollectionTableView::WTDateCollectionTableView(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockDateListKind(type))
{
}

WTStockListView* makeStockListView(const RectF& frame, ViewController* controller, int type)
{
    // Types 3 and 5 are in the table too, so they must be caught before the general case;
    // otherwise they would get a plain view without the class-wide listening flag.
    if (type == 3)
        return new WTTableView11132(frame, controller, type);
    if (type == 5)
        return new WTTableView12098(frame, controller, type);
    // Checked before anything is built, so an unknown type such as 10 gives no view at all, and
    // callers must test for null. Type 24 passes, since it has an entry.
    if (!stockListKind(type))
        return nullptr;
    return new WTCollectionTableView(frame, controller, type);
}
