#pragma once
// DataEngine, small information packets (interface texts 2954, server time
// 2963), the traffic counters and the universal packets (3000-3199).
// A part of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Universal packets share one envelope: a result byte, then (in answers only
// for result 2, "data follow") a sub-item of a numbered sub-type with up to
// kMaxSubItemData bytes of its own data. Type 3000 carries the usage
// statistics (sub-type 104 at start-up, 103 on each usage-report tick).
//
// Main thread only, except that the engine's byte totals which the traffic
// counters take in are written from the connections' threads too (they are
// atomic; netDataSetValue takes them with an exchange).

#include "market/model/NetDataCount.h"
#include "market/model/subType103Item.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

class DataEngine;

// Data of one universal sub-item, in bytes.
inline constexpr int kMaxSubItemData = 1024;
// Head of a sub-item: sub-type, attribute, data length (u16 each), extension attribute (u32).
inline constexpr int kSubItemHeadSize = 10;
// Universal result byte meaning "the sub-item follows".
inline constexpr int kUniversalResultData = 2;
// Header attribute of a sub-type 104 request.
inline constexpr quint16 kSubtype104Attributes = 0x10;

class DataEngineInfo {
public:
    // --- interface texts (2954) ---------------------------------------------------
    // textNo 0: the start-up announcement; 1: the market screens' text, sent
    // with the checksum of the text held (nCrcText). type is the tag kind.
    void requestUITextInfo(short textNo, short crcText, int type);
    // Keeps the checksum (nCrcText, a settings field) and the text, and the
    // checksum in user.plist ("UI_CRC") when that file exists.
    bool parseUITextInfo(QByteArrayView body);
    // Title and paragraph of an interface text in its card markup:
    //   <card title="T"> ... <p>?P?</p>
    // "<br/>" is dropped first; the character right after each opening
    // marker and right before each closing one is dropped too (the title's
    // quotes, the paragraph's line breaks). A part whose markers are missing,
    // or that is shorter than the characters dropped, is an empty text. Always
    // two entries.
    static QStringList parseWMLData(const QString& text);

    // --- server time (2963; the connection asks for it with each group) ------
    bool parseServerTime(QByteArrayView body);

    // --- traffic counters -----------------------------------------------------------
    // Engine start-up, after the settings are loaded: netdatainit from user.plist
    // (empty counters when it cannot be read).
    void initNetData();
    // Builds netdata from the user.plist dictionary and rolls day and month over.
    void netdatainit(const QVariantMap& settings);
    // Moves the engine's Wi-Fi and other-network byte totals into netdata (the
    // totals restart from 0) and writes the counters into settings.
    void netDataSetValue(QVariantMap& settings);
    // netDataSetValue on user.plist, written atomically, then the roll-over,
    // so a new day's zero counters reach the file with the next save.
    // Nothing happens when user.plist cannot be read.
    void netdatasave();
    // The four byte totals and the six counters become 0 (the caller saves).
    void clearAllNetData();

    // --- universal packets -----------------------------------------------------------
    // Queues an envelope: result tag, then subItem (head and data) when it
    // holds data. attrs goes to the header's attribute field; 0 means 0x10
    // for sub-type 104 (reqType) and 0 otherwise. Tag kind 0.
    void requestUniversalCommData(int type, quint8 resultTag, QByteArrayView subItem, quint16 attrs,
                                  int reqType);
    // Builds the sub-item (attribute 0) around data and queues it. Data over
    // kMaxSubItemData bytes is refused (logged, nothing sent).
    void doSendSubtypeItem(int type, quint8 resultTag, int reqType, quint16 attr, quint32 exendAttr,
                           QByteArrayView data);
    // Start-up statistics (sub-type 104): ip is sent as given (0), terminal is
    // cut to 19 characters; netType 2 on Wi-Fi, 1 on a mobile network behind
    // the proxy, else 0 (see currentUsageNetType).
    void requestSubtype104(int type, int ip, const QString& name, const QString& mobile,
                           const QString& terminal, const QString& platId, const QString& terminalType,
                           const QString& version, int netType, quint8 resultTag);
    // Usage report (sub-type 103): user, mobile number, terminal, time text,
    // bytes moved since the last report, then the usage records of info.
    // The sub-item holds at most kMaxSubItemData bytes: records that do not
    // fit stay in accountCommList for the next report (never cut in half).
    // After sending, the engine's byte totals restart from 0 and the records
    // sent leave accountCommList. Returns the number of records sent (-1 when
    // nothing was sent).
    int requestSubtype103(int type, const QString& name, const QString& mobile, const QString& terminal,
                          const QString& curTime, quint32 flowData, const QList<subType103Item>& info,
                          quint8 resultTag);
    // The network type of the start-up statistics from the connection's state.
    static int currentUsageNetType();

    // A universal answer (3000-3199 but 3006): result -> regresult; with
    // result 2 the sub-item's extension attribute -> subextend (also saved
    // as "SubExtend" in user.plist) and its data to the sub-type's parser.
    // Broadcasts fireUniversalCommonInterface(sub-type or 0, parentType);
    // false (and no broadcast) when the sub-item runs past the body.
    bool parserUniversalCommData(QByteArrayView body, int parentType);

    // --- state -----------------------------------------------------------------------
    QString uiTextString;        // the last interface text
    QString alertTipContents;    // text of the tip alert shown by the market screens
    NetDataCount netdata;        // traffic by day, month and in total (kilobytes)
    int regresult = 0;           // result byte of the last universal (or registration) answer
    int vaild_uservaild = 0;     // result of the last registration-code check
    int cityindex = 0;           // 0: the next 1004 answer is the city list, n: branches of city n
    int sdr_type = 0;
    int Type1004Request = 0;     // view type of the last 1004 request

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    // Sub-type data of an answer with result 2; false when malformed.
    bool parseUniversalSubItem(int subType, QByteArrayView data);
};
