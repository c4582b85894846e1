#pragma once
// DataEngine, K-line bars (2944), ex-rights data (2958) and buy/sell points (2933).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// The engine keeps one K-line series, the bars of the current security for
// one period, in stk_kline (oldest first). A full request loads it; refresh
// ticks ask for the newest bars, which replace the bar still forming or
// follow it; scrolling into the past asks for older pages, put in front.
// Beside the bars the engine keeps the security's ex-rights events and
// attaches buy/sell signal points (BS points) to bars. The ten indicator
// calculators (m_ma ... m_dma, inherited from TechLineSet) are rebuilt by the
// screens with _calcKTech() after the K-line or ex-rights callback.
//
// Main thread only. Every change to stk_kline relinks the bars' preKItem, so
// a link always points at the previous bar of the same list; other code that
// writes into the bars (a text getter writes too) takes them through
// writableKLines() or writableKLine(), since a write may detach the list from
// a calculator's shared copy. Readers must not
// keep a reference into the list beyond the next K-line callback. A body whose
// counts run past its end is dropped whole: the fields keep what they held,
// one warning is logged and no callback follows.

#include "market/model/KLineItem.h"
#include "market/model/TechLineSet.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class DataEngine;

class DataEngineKLine : public TechLineSet {
public:
    // Room for an expanded compressed K-line answer, header included: 365
    // bars without open interest, 319 with. An answer announcing more is
    // taken as one without bars.
    static constexpr int kKLineExpandBufferSize = 10240;

    // --- requests (each sends one packet; a request made while a group is
    // open travels in that group). code: market letters and number
    // ("SH600000"), ending at its first U+0000. A body that does not fit the
    // 16-bit length is not sent (one warning). -----------------------------------
    // 2944 full load: type is the period code (1-5 minutes, 7 day, 8 week,
    // 9 month), enddate 0 for the newest bars, num the bars wanted. First sets
    // kline_type, drops the series (stk_kline none) and zeroes the DDX, DDY
    // and DDZ date ranges. The answer may come compressed.
    void requestKline(const QString& code, int type, int enddate, int num);
    // 2944 merge for the security of securitystaticlist and kline_type: mode
    // 1 the newest Num bars (refresh ticks), mode 0 Num bars older than the
    // first held one (scrolling). Sets margKLineType. Sends nothing without a
    // static quote with a code or without a held bar.
    void requestMargKline(int mode, int Num);
    // 2958: the ex-rights events of code; with bChange, stockERType becomes
    // type first. type (0 forward, 1 backward) is sent as one byte.
    void requestStockEXRight(const QString& code, int type, bool bChange);
    // 2933: len BS points ending at date (0: the newest bars). Sets
    // requestDate. Tag kind 0 plain, 1 merge towards older bars (type 0), 2
    // towards newer bars (type non-zero).
    void requestBSPoint(const QString& code, int date, int len, bool isMarge, int type);

    // --- answers -------------------------------------------------------------------
    // 2944 wrapper (fresh, non-empty answers only): expands a compressed body
    // (attribute 0x02) into a kKLineExpandBufferSize buffer, merges when bars
    // are held and loads otherwise, and broadcasts fireKline when the body
    // parsed. A compressed body that cannot be expanded counts as an answer
    // with no bars (a load gives an empty series, a merge changes nothing).
    // The dispatcher has already dropped the pending 2944 entries.
    void callParseKline(QByteArrayView body, int tagType, int attrib, int dataType);
    // Plain 2944 bodies. tag is the answer's tag character: '0' day, '1'
    // week or month, '2' minute bars, or 0 for none (bar type 0). A load
    // replaces stk_kline with the bars (an empty, held series for count 0).
    bool parseKline(QByteArrayView body, char tag);
    // Merges by margKLineType: 1 newest bars at the end, 0 older bars in
    // front. Nothing changes when no bar is held. The merge tells the
    // calculators which bars it wrote (noteNewestBars), so that the next
    // rebuild after a tick compares and updates only the newest rows.
    //
    // A newest bar never pushes a held bar out: it replaces the last bar only
    // when it belongs to the same period (day bars: the same date; week bars:
    // the same calendar week; month bars: the same month; minute bars: the
    // same day and the same bar slot, see generateNewKline), otherwise it is
    // appended. Bars older than the last one are dropped.
    bool parseMargKline(QByteArrayView body, char tag);
    // Whether a minute bar of curDate starts a new bar after the bar of
    // prevDate (the bar before the last): only periods 2-6, comparing the
    // time of day (hours * 60 + minutes) with the period length (5, 15, 30,
    // 60, 240 minutes). The day is not looked at.
    static bool generateNewKline(int period, int prevDate, int curDate);
    // 2958 -> stockERList (empty for a count of 0 or less).
    bool parseStockEXRight(QByteArrayView body);
    // 2933, tag kind 0: attaches the items to the bars ending at requestDate
    // (0: at the newest bar) and sets bsInfoBeginDate/bsInfoEndDate.
    bool parseBSPoint(QByteArrayView body);
    // 2933, tag kind 1 (type 0, older bars) or 2 (type 1, newer bars):
    // as parseBSPoint, searching requestDate from the front (type 0) or the
    // end (type 1); only day bars receive an item. Type 0 moves
    // bsInfoBeginDate, type 1 bsInfoEndDate.
    bool parseMargeBSPoint(QByteArrayView body, int type);

    // Drops the series, six of the calculators and the ex-rights events,
    // empties strBSInfo and zeroes every date range and requestDate
    // (another security is being opened). stockERType stays.
    void clearKlineData();

    // Rebuilds all ten calculators over stk_kline with the current
    // security's static data and type and stockERType, for the chart's cycle.
    void _calcKTech(int cycle);

    // --- fields ------------------------------------------------------------------------
    // The bars, oldest first; none before the first answer, after a full
    // request was sent and after clearKlineData.
    std::optional<QList<KLineItem>> stk_kline;
    int kline_type = 0;        // period code of the series, set by every full request
    int margKLineType = 0;     // last merge request: 1 newest bars, 0 older bars
    int stockERType = kERNone; // ex-rights mode: 0 forward, 1 backward, 2 unadjusted
    QList<stockERListItem> stockERList;  // events of the last 2958 answer, answer order
    QString strBSInfo;         // the chart's BS-point text; only emptied here
    int requestDate = 0;       // date of the last BS-point request
    int bsInfoBeginDate = 0;   // dates of the first and last bar given a BS point
    int bsInfoEndDate = 0;
    // Date ranges of the Level-2 values (DDX, DDY, DDZ, capital line) merged
    // into the bars; a full K-line request and clearKlineData reset them.
    int ddxBeginDate = 0;
    int ddxEndDate = 0;
    int ddyBeginDate = 0;
    int ddyEndDate = 0;
    int ddzBeginDate = 0;
    int ddzEndDate = 0;
    int capLineBeginDate = 0;
    int capLineEndDate = 0;

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    // Reads the bars of a plain body; false when they run past its end.
    static bool readBars(QByteArrayView body, bool signedCount, char tag, QList<KLineItem>& bars);
    // Whether an incoming newest bar belongs to the period of the held last
    // bar (the bar before it is previous, or null).
    bool samePeriodAsLast(const KLineItem& incoming, const KLineItem& last, const KLineItem* previous,
                          char tag) const;
    // Reads the items of a BS-point body; false when they run past its end.
    bool readBSItems(QByteArrayView body, QList<BSItem>& items) const;
    void attachBSItems(const QList<BSItem>& items, int found, bool dated, int mergeType);
};
