#pragma once
// DataEngine, saved stock lists, price alerts, advertisement; saving and loading the trading side's files.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Files (property lists in the documents folder, each written atomically; a
// missing or unreadable file means defaults, never an error for the user):
//   selfselfile.stk          self-selected codes, newest first, at most 100
//   Histroyfile.stk          recently viewed codes, newest first, at most 50
//   stkPriceAlertData.plist  the price alerts as ten parallel arrays
//   ad.ad                    [image id, image bytes] of the launch advertisement
//   selecthost.qnv           [] or [chosen management-server index as text]
// and, through the trading engine's TradeSavedFiles, the trading side's
// files (saved mobile users, brokers, the idle time-out).
//
// The two stock lists are written within a second of each change (a
// DeferredSave each), so that a crash loses none; a screen that edits
// one of them in place says so with selfSelListChanged() or
// historyListChanged().
//
// Main thread only.

#include "market/model/STKPriceAlertItem.h"
#include "market/model/StockList.h"
#include "platform/DeferredSave.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

class DataEngine;

class DataEngineLists {
public:
    static constexpr int kMaxSelfSelStocks = 100;
    static constexpr int kMaxHistoryStocks = 50;

    // --- saving and loading ------------------------------------------------------
    // The two stock lists, then every trading-side file. Called when the
    // application leaves the foreground and by the trading screens that
    // change saved users, brokers or the idle time-out.
    void saveUserData();
    // Everything back, user.plist included (loadUserBaseInfoData); once, at
    // engine start.
    void loadUserData();
    void loadSelfSelStkData();
    void saveSelfSelStockData();
    void loadHistoryData();
    void savHistoryData();
    void loadStkPriceAlertData();
    void saveStkPriceAlertData();
    void loadADImageData();

    // --- the two stock lists ---------------------------------------------------------
    // Adds a code in front of the self-selected list and broadcasts
    // fireSelfSelOperation: 0 added, 2 already held, 3 list full. A null code
    // does nothing.
    void addSelfSelStock(const QString& code);
    // Removes every entry of the code; broadcasts 1 removed, 4 not held.
    void delSelfSelStock(const QString& code);
    // selfselstocklist was changed: it is written within a second.
    void selfSelListChanged() { m_selfSelSave.changed(); }
    // Merges the server's list (selfselstocklisttmp) behind the local one and
    // uploads the result.
    void syncSelfStock();
    // Puts a code first in the history list (dropping the oldest when 50
    // are held). Null or empty codes are ignored.
    void addHistoryStock(const QString& code);
    void addHistoryStock(const char* code);  // zero-terminated UTF-8
    void delHistoryStock(const QString& code);
    void delHistoryStock(const char* code);
    // historystocklist was changed in place: it is written within a second.
    void historyListChanged() { m_historySave.changed(); }

    // Small list helpers for the screens; a null list or value does nothing.
    static void addKeyValue(const QString& value, QStringList* dataArray);
    // An index outside 0..size does nothing.
    static void insertKeyValue(const QString& value, QStringList* dataArray, int atIndex);
    // true when an element was removed.
    static bool delKeyValue(const QString& value, QStringList* dataArray);
    // Index of the first element equal to value; -1 when none.
    static int isExistKeyValue(const QString& value, const QStringList* dataArray);

    // 2912: uploads (mode 1: operation 1 with the first 100 self-selected
    // codes) or asks for (other modes: operation 0) the self-selected list
    // kept under the market user; the answer comes with tag kind mode.
    void requestSelStockByUserName(int mode, const QString& username, const QString& userpwd);

    // --- price alerts -----------------------------------------------------------------
    // Index in stockPriceAlertArray of the first alert of the code; -1 when
    // none or for a null code.
    int isExistPriceAlertValue(const QString& code) const;
    // Puts a new alert for dic's "stockCode" in front of the list unless one
    // is held, and sends it to the push service (3001: sub-type 300 for a new
    // alert, 308 to edit a held one, which is left as it is here); 4 when dic
    // has no "stockCode" text, else 0. Optional keys:
    // "stockName", "priceHight", "priceLow", "ZF", "DF", "HS" (numbers, 0
    // when missing), "Mine" (1), "vailidPeriod" or "vaildPeriod" (0). The
    // file is not written here.
    int addStockPriceAlert(const QVariantMap& dic);

    // --- fields ---------------------------------------------------------------------
    QStringList selfselstocklist;     // self-selected codes, newest first
    QStringList selfselstocklisttmp;  // the self-selected list last received from the server
    QList<StockID> selstockeditlist;  // rows of the self-selected list editor
    QStringList historystocklist;     // recently viewed codes, newest first
    QList<STKPriceAlertItem> stockPriceAlertArray;
    int imageid = -1;                 // launch advertisement id, -1 when none
    QByteArray login_image;           // its image bytes (encoded, as received)

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    void loadSelectHost();

    DeferredSave m_selfSelSave{[this] { saveSelfSelStockData(); }};
    DeferredSave m_historySave{[this] { savHistoryData(); }};
};
