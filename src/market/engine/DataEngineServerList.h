#pragma once
// DataEngine, server-list (1000) and broker-information (1003) answers.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// The server list comes from a management server: the market and trading
// servers to use, launch news, the newest version and the usage-report
// interval. The broker information is the trading side's broker list with
// its checksum; it lives in TradeDataEngine. Main thread only.

#include "net/ServerInfo.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

class DataEngine;

// Settings key (Info.plist) of the application's store page, the download
// address until a server-list answer names one.
inline const QString kAppStorePageKey = QStringLiteral("QNVAppStoreURL");

class DataEngineServerList {
public:
    // --- requests --------------------------------------------------------------
    // 1000. mode 0: the ordinary market start; 1: the trading side's mobile
    // verification (the connection works in its server-list mode). Sets the
    // connection's iptype to the mode and the tag kind to the mode.
    void requestServerlist(int mode);
    // 1003 with the checksum of the saved broker list (TradeDataEngine QSCRC
    // as a number, 0 when none), so that an unchanged list is not sent again.
    void requestDelegageInfo1003(short crc);

    // --- answers; false when the body is malformed (dropped whole) ----------
    // 1000: replaces the market-server list (and saves it in mode 0), the
    // trading-server list, news, version and update fields, and restarts the
    // usage-report timer. Server entries that are not a valid host and port
    // are left out; a list without a valid entry keeps the previous one.
    // tagType is not used.
    bool parseServerlistData(QByteArrayView body, int tagType);
    // 1003: installs the new broker list and checksum in TradeDataEngine and
    // saves them when the list is not empty.
    bool parseDelegateInfo1003(QByteArrayView body);

    // --- state -------------------------------------------------------------------
    QList<ServerInfo> wtserverAddrlist;  // trading servers; the last one is used
    QString loginnews;                   // launch news; null when the answer had none
    QString newverno;                    // newest version number
    QString downloadaddrs;               // where to download it
    QString alertUpgradeString;          // upgrade alert text
    QString alertRetVal;                 // message of the last failed price-alert operation
    bool isupdate = false;               // an update is available
    bool isforceupdate = false;          // the update is forced
    bool isShowLoginFirst = false;       // show the login entry first
    QString ServiceInfo;                 // service information text

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
