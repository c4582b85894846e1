#pragma once
// DataEngine, quote packets: static and dynamic quotes (2939, 2940), ticks
// (2941), minute values (2942), code query (2943), information-mine marks
// (2957), and the current security.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Main thread only. Each answer replaces the field of its kind whole, except
// the incremental ticks (merged into mintradelistex) and the incremental
// minute points (merged into securityminvallist); readers must not keep a
// field, or a reference into it, beyond the next callback of its kind. An
// answer whose counts run past its body, or a compressed minute body that
// cannot be expanded, is dropped whole: the fields keep the previous answer,
// one warning is logged and no callback follows.
//
// The toolbox's current-security accessors (Util::getSecurityType() ...)
// read securitystaticlist once initQuotes() has run, until the engine ends.

#include "market/model/QueryDataID.h"
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityMinData.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class DataEngine;

class DataEngineQuotes {
public:
    // Most ticks an incremental tick list keeps after a merge.
    static constexpr int kMaxIncrementalTicks = 20;
    // Room for an expanded compressed minute answer (header included): 639
    // points without open interest, 511 with.
    static constexpr int kMinExpandBufferSize = 10240;
    // pvl_wRow of every tick request.
    static constexpr int kTickListRow = 202;

    ~DataEngineQuotes();

    // Installs the toolbox's current-security source (securitystaticlist).
    void initQuotes();

    // --- requests (each sends one packet; a request made while a group is
    // open travels in that group). code is the security code as the server
    // names it, market letters and number ("SH000001"); it ends at its first
    // U+0000. A body that does not fit the 16-bit length is not sent. ------
    // 2939, tag kind 0. A static-quote request renews the tag sequence, so
    // answers of older requests are dropped as stale.
    void requestSecuritySData(const QString& code);
    // 2939 with a tag kind of the caller's; the new sequence clears the kind
    // unless the request is refreshed inside a group.
    void requestSecuritySData(const QString& code, int tagType);
    // 2940, tag kind 0 or the caller's.
    void requestSecurityDData(const QString& code);
    void requestSecurityDData(const QString& code, int tagType);
    // 2941 plain (tag kind 0): Num ticks from Pos (-1: the newest; a
    // negative count goes backwards). Sets pvl_wRow, pvl_wPos, pvl_wNum.
    void requestSecurityMinTrade(const QString& code, int Pos, int Num);
    // 2941 incremental (tag kind 1), merged into mintradelistex. Pos -1
    // starts the kept list again. Sets pvl_wRow, pvl_wPos, pvl_wNum.
    void requestIncrementalMinTrade(const QString& code, int Pos, int Num);
    // 2942 from Pos (0: the whole day, tag kind 0; else the kept pos, tag
    // kind 1, merged into securityminvallist). The answer may come compressed.
    void requestSecurityMinValue(const QString& code, int Pos);
    // 2943: codes and names matching a whole or partial code.
    void requestSecurityQuery(const QString& code);
    // 2957: the newest information mark after time (infoMineTime).
    void requestInfoMinTime(const QString& code, int time);

    // --- answers; false when the body is malformed (dropped whole, previous
    // data kept, one warning) ----------------------------------------------------
    // 2939 -> securitystaticlist; adds the code to the history list unless
    // selfSelPageType is 2. reqType is the answer's tag kind (not used).
    bool parseSecuritySData(QByteArrayView body, int reqType);
    // 2940 -> securitydynamiclist.
    bool parseSecurityDData(QByteArrayView body);
    // 2941; type 0 (plain): securitymindatalist, pricevolumeList,
    // pricevolumelistcount; otherwise (incremental): securitymindatalistex
    // and the merge into mintradelistex, newest tick first, at most 20 kept
    // when the answer has fewer than 20 ticks and pos is not 0.
    bool parseSecurityMinTrade(QByteArrayView body, int type);
    // 2942 wrapper: expands a compressed body (attribute 0x02), parses with
    // type 1 for tag kind 1 and 0 otherwise, drops the pending 2942 entries
    // and broadcasts fireSecurityMinVal when the answer was taken.
    void callParseSecurityMinValue(QByteArrayView body, int tagType, int attrib, int dataType);
    // 2942 plain body; type 0 replaces securityminvallist, type 1 merges into
    // it (the first point overwrites the last kept one, the minute still being
    // formed). A type-1 answer with nothing kept is well-formed and changes
    // nothing.
    bool parseSecurityMinValue(QByteArrayView body, int type);
    // 2943 -> securityQueryData.
    bool parseSecurityQuery(QByteArrayView body);
    // 2957 -> infoMineTime.
    bool parseInfoMinTime(QByteArrayView body);

    // --- the current security (set by the screens that open one) ---------------
    QString stk_code;
    QString stk_name;
    QString stockName;
    int stk_type = 0;
    int stk_curIndex = 0;
    int stk_curType = 0;
    int stk_sid = 0;

    // --- quotes, ticks, minute chart ------------------------------------------------
    std::unique_ptr<SecurityStatic> securitystaticlist;    // last 2939 answer; none before
    std::unique_ptr<SecurityDynamic> securitydynamiclist;  // last 2940 answer; none before
    std::unique_ptr<SecurityMinData> securitymindatalist;  // pos and count of the last plain ticks
    QList<SecurityMinDataItem> pricevolumeList;            // last plain ticks, answer order
    int pricevolumelistcount = 0;                          // ticks in the last plain answer
    std::unique_ptr<SecurityMinData> securitymindatalistex;  // pos and count of the kept incremental ticks
    QList<SecurityMinDataItem> mintradelistex;             // kept incremental ticks, newest first
    // The last tick request: 202, its position and its count.
    int pvl_wRow = 0;
    int pvl_wPos = 0;
    int pvl_wNum = 0;
    std::unique_ptr<SecurityMinVal> securityminvallist;    // minute series; none before
    // Of the last compressed minute answer: points of a trading day, begin of
    // the first trading period and end of the last one (HHMM).
    quint16 futureMinLineDspNum = 0;
    quint16 beginTradeTime = 0;
    quint16 endTradeTime = 0;
    QList<QueryDataID> securityQueryData;  // last code query (or short-form list) rows
    int infoMineTime = 0;                  // time of the newest information mark

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
