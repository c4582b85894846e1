#pragma once
// DataEngine, stock-pool and prompt-text packets (2947, 2949-2953).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Stock pools are server-kept sets of securities (pools divided into
// sub-pools) with the time and price at which each entered. The screens send
// the requests below and read the fields on the callbacks; the stock-pool
// switches and the newest notice id are settings (DataEngineSettings).
//
// Main thread only. Each answer replaces its field whole; an answer that does
// not parse whole (counts running past the body, a negative chart count) is
// dropped, the previous field stays and one warning is logged.

#include "market/model/PromptTextItem.h"
#include "market/model/SPoolNewerInfo.h"
#include "market/model/SPoolPoolInfo.h"
#include "market/model/SPoolStockList.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class DataEngine;

class DataEngineStockPool {
public:
    // --- requests (tag kind 0; a request made while a group is open travels
    // in that group) -------------------------------------------------------------
    // 2947: the prompt texts.
    void requestPromptText();
    // 2949: the pool configuration.
    void requestSPoolConfig();
    // 2950: rows pos.. of a sub-pool as a plain list; keeps spl_wId, spl_wPos, spl_wNum.
    void requestSPoolStockList(short id, short pos, short num);
    // 2951: rows pos.. of a sub-pool for the panel; minuteorkline 1 asks for
    // the mini charts, kline is the number of K-line bars wanted. Keeps
    // splp_wId, splp_wPos, splp_wNum, splp_minOrKline.
    void requestSPoolList(short id, short pos, short num, char minuteorkline, char kline);
    // 2952: the newest notice after notice id.
    void requestSPoolNewer(int id);
    // 2953: subscribes the text-message alerts of the rows set in bits.
    void requestSPoolMessageNote(int bits);
    // Asks for the newest notice (2952 with spNewerStatusId) when the notice
    // switch of the current stock-pool tab (stockPoolIndex 0, 1, 2:
    // nSuperSPool1, nSuperSPool2, nSuperSPoolNewer) is 1; any other tab sends
    // nothing. The timer-6 poll of the shell calls it.
    void refreshStockPoolAlert();

    // The text of the first prompt with that number; an empty (not null)
    // text when there is none.
    QString getPromptTextByID(int id) const;

    // --- answers; false when the body is malformed -------------------------------
    bool parsePromptText(QByteArrayView body);      // 2947
    bool parseSPoolConfig(QByteArrayView body);     // 2949
    bool parseSPoolStockList(QByteArrayView body);  // 2950
    bool parseSPoolList(QByteArrayView body);       // 2951
    // 2952: also saves the notice id as "spNewerId" in an existing user.plist.
    bool parseSPoolNewer(QByteArrayView body);
    // 2953: a status of 0 makes tmpMsg the subscription (nMsgSuperSPool,
    // saved as "MsgSuperSPool"); the result is shown through the shell's
    // IMarketApplication::showStockPoolAlert.
    bool parseSPoolMessageNote(QByteArrayView body);

    // Keys of dicStockPoolList; each maps to one list. Pool lists have one
    // entry per pool, sub-pool lists one per sub-pool of all pools in answer
    // order ("poolNum" says how many each pool has).
    static const QString kPoolName, kPoolDesc, kPoolId, kPoolNum;
    static const QString kSpoolName, kSpoolDesc, kSpoolId, kDspType, kRgbVal;

    // --- fields ------------------------------------------------------------------
    QList<PromptTextItem> prompttextlist;  // last 2947 answer
    // Last 2949 answer: the nine keys above, each a list (texts or integers);
    // empty before the first answer.
    QVariantMap dicStockPoolList;
    int stockPoolIndex = 0;      // stock-pool tab: 0 pool 1, 1 pool 2, 2 notices; set by the screens
    int subStockPoolIndex = 0;   // chosen sub-pool in the flat sub-pool lists; set by the screens
    int stk_indexStockPool = 0;  // position of the tapped security in the pool lists; set by the screens
    std::unique_ptr<SPoolStockList> spStockList;  // last 2950 answer; none before
    int spl_wId = 0, spl_wPos = 0, spl_wNum = 0;  // the last 2950 request
    int spl_wTotalnum = 0;                        // members of that sub-pool (2950)
    std::unique_ptr<SPoolPoolInfo> spPoolList;    // last 2951 answer; none before
    int splp_wId = 0, splp_wPos = 0, splp_wNum = 0;  // the last 2951 request
    char splp_minOrKline = 0;                        // its chart flag
    int splp_wTotalnum = 0;                          // members of that sub-pool (2951)
    std::unique_ptr<SPoolNewerInfo> spNewerInfo;     // last 2952 answer; none before
    int sp_MsgNoteStatus = 0;    // status of the last 2953 answer (0 accepted)
    // Edit copies of the settings screen: the subscription bits being edited
    // (taken over by an accepted 2953 answer) and the three notice switches.
    int tmpMsg = 0;
    int nTmpSuperSPool1 = 0, nTmpSuperSPool2 = 0, nTmpSuperSpoolNewer = 0;

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
