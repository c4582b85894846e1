#pragma once
// DataEngine, related-information packets (2600, 2602).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Related information is a stream of short texts the server attaches to a
// security; the application shows it as the real-time market commentary of
// "SH000001". 2600 brings the newest item (stk_sid, stk_scontent), 2602 a
// page of texts for the commentary list (realInfoList).
//
// realInfoList is the one answer field that grows: pages are appended in
// order (a page that does not start at curRealInfoPos is dropped) and only
// the view bases empty it. It holds at most kMaxRealInfoTexts texts; pages
// beyond are cut there, so positions stay those of the server.
//
// Main thread only.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>

class DataEngine;

// Most commentary texts realInfoList keeps (a trading day has a few hundred).
inline constexpr int kMaxRealInfoTexts = 1000;

class DataEngineRelInfo {
public:
    // The packet type of a page of texts (its pending entry's id).
    static constexpr quint16 kTypeRelInfoList = 2602;

    // --- requests; type 0-3 becomes the tag kind, any other type leaves the
    // kind of the previous request. code ends at its first U+0000. -------------
    // 2600: the newest item of the code (idd: item id, 0 for the newest).
    void requestStockRelInfo(const QString& code, short type, int idd);
    // 2602: wNum texts from position wPos on.
    void requestStockRelInfoList(const QString& code, short type, short wPos, short wNum);

    // --- answers; false when the body is malformed (nothing changes) ------------
    // 2600: the id, and the text when one follows (then stk_sid and
    // stk_scontent change; an id alone changes nothing).
    bool parseStockRelInfo(QByteArrayView body);
    // 2602: realInfoTotalNum, and the page appended when it starts at
    // curRealInfoPos; curRealInfoPos is then the number of texts held.
    // type (the answer's tag kind) is not used.
    bool parseStockRelInfoList(QByteArrayView body, int type);

    // --- fields (stk_sid lives with the current security; the pop-up switch
    // isEnableRealInfo with the settings) ----------------------------------------
    QString stk_scontent;         // text of the newest item (2600); null before
    QStringList realInfoList;     // commentary texts, oldest page first (2602)
    int realInfoTotalNum = 0;     // items the server has (last 2602 answer)
    int curRealInfoPos = 0;       // texts held; the next page starts here
    int curRealInfoId = -1;       // newest item shown to the user; kept by the view bases
    bool bCurRealInfoStatus = false;   // update status of the view that last filled the list
    bool isTmpEnableRealInfo = false;  // the settings screen's edit copy of isEnableRealInfo

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
