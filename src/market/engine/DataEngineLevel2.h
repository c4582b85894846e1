#pragma once
// DataEngine, Level-2 packets: ten-level information, order queue, DDX/DDY/DDZ series, intraday series, scatter, capital flow, index contribution, big orders.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Main thread only. Most answers replace their field whole. Four answers
// write into the K-line bars the engine already holds (stk_kline, owned by
// the K-line family) and widen the matching date range; the three intraday
// series take a first page (kind 0, replaces) or a continuation page (kind 1,
// merged into the kept series); the big-order list is paged in a window of
// at most kBigListWindow rows. Readers must not keep a field (or a reference
// into it) beyond the next callback of its kind.
//
// A body whose counts run past its end, or that would write outside a list,
// is dropped whole: the fields keep what they held, one warning is logged and
// the parser returns false (the dispatcher then gives no callback).

#include "market/model/CapitalInfoItem.h"
#include "market/model/IndexBigItem.h"
#include "market/model/IndexGXItem.h"
#include "market/model/Level2Catter.h"
#include "market/model/Level2MinBuySellVolItem.h"
#include "market/model/StockScatterItem.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

class DataEngine;

class DataEngineLevel2 {
public:
    // Rows of the big-order window.
    static constexpr int kBigListWindow = 30;
    // Position of the big-order request that asks for the first page.
    static constexpr int kBigListFirstPage = 0xFFFF;

    // --- requests (each sends one packet with tag kind 0 unless stated; a
    // request made while a group is open travels in that group). code: market
    // letters and number ("SH600000"), ending at its first U+0000. A body that
    // does not fit the 16-bit length is not sent (one warning). ----------------
    // 2915: the outer levels of the ten-level book; answer after the order book.
    void requestLevel2BuySellInfo(const QString& code);
    // 2917: the order queues; tag is the query id of the last answer (wtqueryid).
    void requestDelegateQueue(const QString& code, int tag);
    // 2918, 2919, 2920, 2928: len values of DDX, DDY, DDZ or the capital line
    // for the bars up to date (yyyymmdd); len is sent as 16 bits.
    void requestLevel2DDX(const QString& code, int date, int len);
    void requestLevel2DDY(const QString& code, int date, int len);
    void requestLevel2DDZ(const QString& code, int date, int len);
    void requestCapitalLine(const QString& code, int date, int len);
    // 2922, 2923, 2924: an intraday series from minute pos; pos > 0 asks for a
    // continuation page (kind 1) that is merged into the kept series, else
    // for the whole series (kind 0).
    void requestLevel2MinDDX(const QString& code, int curPos);
    void requestLevel2MinDiffer(const QString& code, int curPos);
    void requestLevel2BuySellVol(const QString& code, int curPos);
    // 2927: order-size shares of one stock.
    void requestStockScatter(const QString& code);
    // 2930: capital information.
    void requestCapitalInfo(const QString& code);
    // 2929: contribution of an index's members. Only the code's two market
    // letters (as bytes; 0 for a missing one) and the low 8 bits of type are
    // sent, pos and len as 16 bits. Stores type, pos and len in list_bDirect,
    // list_wPos and list_wNum.
    void requestIndexGX(const QString& code, int type, int pos, int len);
    // 2931: order-size distribution and len big trades from pos.
    void requestLevel2Scatter(const QString& code, int pos, int len);
    // 2932: big orders in the market of code (only its two market letters are
    // sent). pos kBigListFirstPage (also its 16-bit form -1) asks for the
    // first page and first empties the window; the views page up with
    // pos = indexBigListPos + 30, len -30 and down with pos =
    // indexBigListPos - 30, len 30.
    void requestIndexBigInfo(const QString& code, int pos, int len);

    // --- answers ------------------------------------------------------------------
    // 2915: averages, volumes and the outer slots of l2exbuysellinfo. Entry i
    // goes to slot i below count / 2, else to slot i + 10. Ignored (true)
    // without l2exbuysellinfo; an entry that addresses a missing slot (any
    // entry while there are no slots, or count above 10) drops the answer.
    bool parseLevel2BuySellInfo(QByteArrayView body);
    // 2917: the order queues (see the fields).
    bool parseDelegateQueue(QByteArrayView body);
    // 2918, 2919, 2920, 2928: values by bar date, merged into stk_kline
    // (dates without a bar are skipped; nothing is appended or removed) and
    // widening the type's date range. Without stk_kline nothing changes.
    bool parseMargLevel2DDX(QByteArrayView body);
    bool parseMargLevel2DDY(QByteArrayView body);
    bool parseMargLevel2DDZ(QByteArrayView body);
    bool parseMargCapitalLine(QByteArrayView body);
    // 2922, 2923, 2924 first pages: replace the series.
    bool parseLevel2MinDDX(QByteArrayView body);
    bool parseLevel2MinDiffer(QByteArrayView body);
    bool parseLevel2BuySellVol(QByteArrayView body);
    // 2922, 2923, 2924 continuation pages: the page's first value belongs to
    // the last kept minute. Merged only when the page brings a further minute
    // (two values or more) and the kept series is shorter than the minute
    // chart (securityminvallist; without one, than kept + page - 1); a page
    // that is not merged still counts as parsed. Without a kept series
    // (before any first page) the page is ignored.
    bool parseMargLevel2MinDDX(QByteArrayView body);
    bool parseMargLevel2MinDiffer(QByteArrayView body);
    bool parseMargLevel2BuySellVol(QByteArrayView body);
    // 2927, 2930, 2931, 2929: replace their field.
    bool parseStockScatter(QByteArrayView body);
    bool parseCapitalInfo(QByteArrayView body);
    bool parseLevel2Scatter(QByteArrayView body);
    bool parseIndexGX(QByteArrayView body);
    // 2932: a first page (pos 0, or kBigListWindow rows or more) replaces the
    // window; a continuation page puts its rows in front of the kept ones
    // and, when that makes more than kBigListWindow rows, drops the kept rows
    // farthest from the page so that exactly kBigListWindow remain. Rows are
    // kept in reverse answer order.
    bool parseIndexBigInfo(QByteArrayView body);

    // --- fields ------------------------------------------------------------------
    // (l2exbuysellinfo lives with the order book it is rebuilt from; the
    // K-line date ranges ddxBeginDate ... capLineEndDate with the bars.)
    // Last order-queue answer (2917). wttype1_sell: queues in the answer (0,
    // 1 or 2); wttype2_sell: side of the first queue (1 sell, 0 buy);
    // wttype1_buy: side of the second queue. The second-queue fields and
    // buyList change only with an answer that has two queues.
    int wtqueryid = 0;
    int wttype1_sell = 0;
    int wttype2_sell = 0;
    int wtprice_sell = 0;
    int wtbuysells_sell = 0;
    QList<int> sellList;  // order volumes of the first queue
    int wttype1_buy = 0;
    int wttype2_buy = 0;  // no answer writes it
    int wtprice_buy = 0;
    int wtbuysells_buy = 0;
    QList<int> buyList;   // order volumes of the second queue
    // Intraday series (2922 DDX change per minute, 2923 buy/sell difference,
    // 2924 volumes), one value per minute; none before the first page.
    std::optional<QList<float>> l2MinDDXList;
    std::optional<QList<int>> l2MinDifferList;
    std::optional<QList<Level2MinBuySellVolItem>> level2minbuysellvollist;
    std::unique_ptr<StockScatterItem> stockscatteritem;  // last 2927 answer
    std::unique_ptr<CapitalInfoItem> capitalinfoitem;    // last 2930 answer
    std::unique_ptr<Level2Catter> level2catter;          // last 2931 answer
    QList<IndexGXItem> indexgxlist;                      // last 2929 answer, answer order
    int stk_indexGXIndex = 0;                            // the screens' choice
    // The big-order window (2932), at most kBigListWindow rows after a
    // continuation page; its position and row count.
    QList<IndexBigItem> indexbiglist;
    int indexBigListPos = 0;
    int indexBigListCount = 0;

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    bool mergeKLineValues(QByteArrayView body, int type);
};
