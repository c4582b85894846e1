#pragma once
// DataEngine, open-end and money-market fund packets (2300-2315).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
//   2300  one page of the open-end fund list
//   2301  one page of the money-market fund list
//   2310  basic information of one fund (code, name, type, decimals)
//   2311  its net-value trend          2312  its stock holdings
//   2313  its shares per period        2314  its holder structure
//   2315  its detail text
//
// Answers do not echo the page asked for: the list views read it back from
// the stockfund_* / moneyfund_* bookkeeping of their last request.
//
// Main thread only. A list field is empty-handed (std::nullopt) until the
// first answer of its type and then holds exactly the rows of the latest
// one (an answer with no rows leaves an empty list, not none). A request
// never clears anything. An answer that does not parse whole is dropped,
// the previous field stays as it was, and no callback follows; readers must
// not keep a field beyond the next callback of its kind.

#include "market/model/OpenFundHoldItem.h"
#include "market/model/OpenFundList.h"
#include "market/model/OpenFundSharesItem.h"
#include "market/model/OpenFundStatic.h"
#include "market/model/OpenFundStructItem.h"
#include "market/model/OpenFundTrendItem.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

class DataEngine;

class DataEngineFund {
public:
    // --- requests (each sends one packet with tag kind 0; inside an open
    // group it travels in the group) ----------------------------------------------
    // 2300: a page of the open-end list sorted by the sort field TypeId (only
    // its low 8 bits are sent) in Direction, Num rows from row Pos. Sets
    // stockfund_wRow to 0 and stockfund_wTypeid/bDirect/wPos/wNum.
    void requestOpenFundList(unsigned int TypeId, char Direction, unsigned short Pos, unsigned short Num);
    // 2301: the same for the money-market list (moneyfund_*).
    void requestOpenFundMoneyList(unsigned int TypeId, char Direction, unsigned short Pos,
                                  unsigned short Num);
    // 2310-2315 for one fund; code = two market letters + number, sent up to
    // its first U+0000.
    void requestOpenFundInfo(const QString& code);
    void requestOpenFundTrend(const QString& code);
    void requestOpenFundHolderStock(const QString& code);
    void requestOpenFundShares(const QString& code);
    void requestOpenFundStruct(const QString& code);
    void requestOpenFundDetail(const QString& code);

    // --- answers; false when the body is malformed (dropped whole, previous
    // data kept, one warning) ---------------------------------------------------------
    bool parseOpenFundList(QByteArrayView body);         // 2300
    bool parseOpenFundMoneyList(QByteArrayView body);    // 2301
    bool parseOpenFundInfo(QByteArrayView body);         // 2310
    bool parseOpenFundTrend(QByteArrayView body);        // 2311
    bool parseOpenFundHolderStock(QByteArrayView body);  // 2312
    bool parseOpenFundShares(QByteArrayView body);       // 2313
    bool parseOpenFundStruct(QByteArrayView body);       // 2314
    bool parseOpenFundDetail(QByteArrayView body);       // 2315

    // --- fields ------------------------------------------------------------------------
    std::optional<QList<OpenFundList_Stock>> openfundstocklist;  // rows of the last 2300 answer
    // The last 2300 request: row (always 0), sort field, direction, first
    // row and row count.
    int stockfund_wRow = 0;
    int stockfund_wTypeid = 0;
    int stockfund_bDirect = 0;
    int stockfund_wPos = 0;
    int stockfund_wNum = 0;
    int stockfundlistcount = 0;   // open-end funds in all, from the last 2300 answer
    int stockfunc_curIndex = 0;   // the open-end list's chosen row; views only

    std::optional<QList<OpenFundList_Memory>> openfundmoneylist;  // rows of the last 2301 answer
    int moneyfund_wRow = 0;
    int moneyfund_wTypeid = 0;
    int moneyfund_bDirect = 0;
    int moneyfund_wPos = 0;
    int moneyfund_wNum = 0;
    int moneyfundlistcount = 0;   // money-market funds in all, from the last 2301 answer

    // Basic information of the last 2310 answer; none before. The trend
    // points are formatted with it (OpenFundTrendItem::getValueString).
    std::unique_ptr<OpenFundStatic> openfund_static;
    std::optional<QList<OpenFundTrendItem>> openfundtrendlist;    // 2311
    std::optional<QList<OpenFundHoldItem>> openfundholdlist;      // 2312
    std::optional<QList<OpenFundSharesItem>> openfundshareslist;  // 2313
    std::optional<QList<OpenFundStructItem>> openfundstructlist;  // 2314
    QString openfunddetail;                                       // 2315; null before
    // The fund the screens have open; set by the screens, no answer touches them.
    QString openfund_code;
    QString openfund_name;

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
