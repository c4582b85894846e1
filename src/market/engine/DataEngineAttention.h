#pragma once
// DataEngine, attention, important-index and up/down-statistics packets (2960, 2962, 2964, 2965).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Attention trends (2960 a stock, 2962 its sector) are per-day points
// (date, attention, price). A plain answer replaces the trend; a merge answer
// (tag kind not 0, asked for by the refresh ticks) rewrites the newest kept
// points in place: its n points land on the last n kept ones. A merge answer
// with more points than are kept does not fit and is dropped whole.
//
// Main thread only. An answer that does not parse whole is dropped, the
// previous fields stay as they were and one warning is logged.

#include "market/model/AttentionTrendListItem.h"
#include "market/model/ImportantaIndexListItem.h"
#include "market/model/ZDJSItem.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class DataEngine;

// Most values a rise/fall series holds when continuation pages are added.
inline constexpr int kMaxZDJSValues = 0xFFFF;

class DataEngineAttention {
public:
    // --- requests (code ends at its first U+0000) --------------------------------
    // 2960: num days of the stock's attention trend; with merge only the
    // newest day is asked for (tag kind 1).
    void requestAttentionTrendStock(const QString& code, int num, bool isMarge);
    // 2962: the same for the stock's sector (the stock's own code is sent).
    void requestAttentionTrendPlate(const QString& code, int num, bool isMarge);
    // 2964: num important-index rows from row pos on.
    void requestImportantIndex(int pos, int num);
    // 2965: the rise/fall series of an index from minute pos on (tag kind 1
    // when the low 16 bits of pos are not 0).
    void requestZDJSData(const QString& code, int pos);

    // --- answers; false when the body is malformed or does not fit -------------
    bool parseAttentionTrendStock(QByteArrayView body, bool isMarge);  // 2960
    bool parseAttentionTrendPlate(QByteArrayView body, bool isMarge);  // 2962
    bool parseImportantIndex(QByteArrayView body);                     // 2964
    // 2965: a first page (isMarge false) replaces adjsItemList; a
    // continuation page appends to the series held (dropped when none is
    // held or the series would exceed kMaxZDJSValues).
    bool parseZDJSData(QByteArrayView body, bool isMarge);

    // --- fields ------------------------------------------------------------------
    QList<AttentionTrendListItem> stockAttentionTrendList;  // 2960
    QList<AttentionTrendListItem> plantAttentionTrendList;  // 2962
    QList<ImportantaIndexListItem> importantIndexList;      // 2964: the requested page
    int attenBitStock = 0;   // decimal count of the stock trend's prices (2960)
    int attentionBit = 0;    // decimal count of the sector trend's prices (2962)
    int iptIndexlistCount = 0;  // important-index rows the server has (2964)
    short attenSortId = 0;   // the stock's attention rank (2960)
    QString attentionPlantCode;  // the stock's sector (2962)
    QString attentionPlantName;
    std::unique_ptr<ZDJSItem> adjsItemList;  // 2965; none before

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
