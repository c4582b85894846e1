#pragma once
// DataEngine, small information packets (interface texts 2954, server time
// 2963, login id 2948, ticker page 2945, branch offices 1004), the traffic
// counters and the universal packets (3000-3199).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// Universal packets share one envelope: a result byte, then (in answers only
// for result 2, "data follow") a sub-item of a numbered sub-type with up to
// kMaxSubItemData bytes of its own data. Type 3000 carries the usage
// statistics (sub-type 104 at start-up, 103 on each usage-report tick), type
// 3001 the push token and the price alerts (sub-types 300-312), and type 3006
// account-opening appointments as JSON text instead of a sub-item.
//
// Personal data (mobile numbers, identity numbers, names, addresses) and
// passwords that these requests and answers carry are never logged.
//
// Main thread only, except that the engine's byte totals which the traffic
// counters take in are written from the connections' threads too (they are
// atomic; netDataSetValue takes them with an exchange).

#include "market/model/NetDataCount.h"
#include "market/model/STKPriceAlertItem.h"
#include "market/model/SaleDepartmentInfo.h"
#include "market/model/subType103Item.h"
#include "platform/RunLoop.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <optional>

class DataEngine;

// Data of one universal sub-item, in bytes.
inline constexpr int kMaxSubItemData = 1024;
// Head of a sub-item: sub-type, attribute, data length (u16 each), extension attribute (u32).
inline constexpr int kSubItemHeadSize = 10;
// Universal result byte meaning "the sub-item follows".
inline constexpr int kUniversalResultData = 2;
// Header attribute of a sub-type 104 request.
inline constexpr quint16 kSubtype104Attributes = 0x10;
// Packet types of the push services and of the appointments.
inline constexpr int kUniversalPushType = 3001;
inline constexpr int kUniversalAppointmentType = 3006;
// Push and price-alert sub-types of 3001.
enum PushSubType : int {
    kPushAlertAdd = 300,
    kPushAlertDelete = 301,
    kPushAlertHistory = 302,
    kPushToken = 306,
    kPushCurrentAlerts = 307,
    kPushAlertModify = 308,
    kPushPublicMessages = 312,
};
// Terminal type the 3001 requests announce.
inline constexpr quint8 kPushTerminalType = 4;
// Result tag of the 3001 and 3006 requests.
inline constexpr quint8 kPushResultTag = 2;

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
    // Sub-types with data of their own: 300 add, 301 delete, 308 modify
    // (alertStatus, currentAlerID, alertRetVal), 302 history
    // (stockPriceAlertHistory), 306 token (tokenSendStatus), 307 current
    // alerts (stockPriceAlertArray; the validity is the OR of the three
    // period bytes), 312 public messages (publicPushMsgList).
    // Broadcasts fireUniversalCommonInterface(sub-type or 0, parentType);
    // false (no broadcast, nothing changed) when the sub-item runs past the
    // body or its data is malformed.
    bool parserUniversalCommData(QByteArrayView body, int parentType);

    // --- push token and price alerts (3001) ---------------------------------------------
    // One 3001 request: the common head (strings name, pwd, mobile, userID,
    // deviceID, u8 terminalType, string verNo), then the sub-type's fields
    // from userData:
    //   300 add      "stockCode" text; f32 "priceHight", "priceLow", "ZF",
    //                u8 validity, f32 "DF", u8 validity, f32 "HS", u8
    //                validity, u8 "Mine"
    //   301 delete   u16 n, n x i32 of "alertArray" (none sent when empty)
    //   302 history, 312 public messages   i16 "reqPos", i16 "reqNum"
    //   306 token    "token" text (tokenSendStatus becomes 1 first)
    //   308 modify   i32 "alertID", then the fields of 300
    //   303-305, 307, 309-311: the head only
    // The validity is read from "vaildPeriod" or, failing that, "vailidPeriod"
    // (the screens spell it both ways). Numbers may be given as numbers or
    // numeric texts; a missing one is 0, but "Mine" 1. Nothing is sent for a
    // sub-type outside 300-312, for 300, 302, 306, 308 and 312 without
    // userData, or when the data passes kMaxSubItemData bytes.
    void doSendPushCommData(int type, int subType, const QString& name, const QString& pwd,
                            const QString& mobile, const QString& userID, const QString& deviceID,
                            quint8 terminalType, quint32 exendAttr, const QString& verNo,
                            const QVariantMap* userData, quint8 resultTag);
    // The sub-item data of doSendPushCommData; nothing when it is not sent.
    static std::optional<QByteArray> pushCommData(int subType, const QString& name, const QString& pwd,
                                                  const QString& mobile, const QString& userID,
                                                  const QString& deviceID, quint8 terminalType,
                                                  const QString& verNo, const QVariantMap* userData);
    // doSendPushCommData for packet 3001 with what every caller passes: the
    // saved market user (reg_username, reg_userpws, reg_mobilephone; empty
    // texts when none), vaild_userid as text, getCurrentDeviceID(),
    // terminal type 4, subextend, strCurVerNo and result tag 2.
    void sendPushCommData(int subType, const QVariantMap* userData);

    // --- account-opening appointments (3006) ----------------------------------------------
    // Body: the result tag, then the appointment as compact JSON text (see
    // appointmentJson) with no length or terminator. Tag kind `tag`, header
    // type packetType. The screens pass 3006, service type 100, method 1
    // (door-to-door) or 2 (at the counter), result tag 2 and tag 1. A body
    // over the 16-bit length is refused (logged, nothing sent).
    void requestCommData3006Service301(int packetType, int type, int method, const QString& name,
                                       const QString& sex, const QString& mobile, const QString& identy,
                                       const QString& address, const QString& city, const QString& depart,
                                       const QString& date, quint8 resultTag, int tag);
    // The appointment as one JSON object in compact form, keys in this
    // (sorted) order: "address", "city", "date", "depart", "identy",
    // "method" (number), "mobile", "name", "service" (301), "sex", "type"
    // (number). Texts are escaped as JSON requires.
    static QByteArray appointmentJson(int type, int method, const QString& name, const QString& sex,
                                      const QString& mobile, const QString& identy, const QString& address,
                                      const QString& city, const QString& depart, const QString& date);
    // 3006 answer: result byte, then UTF-8 JSON text. Result 2 with an
    // object or array broadcasts fireComm3006Data(json, reqType: the tag
    // kind). Another result gives nothing; result 2 with text that is not a
    // JSON object or array gives nothing and returns false (logged once).
    bool parseUniversalCommData3006(QByteArrayView body, int parentType, int reqType);

    // --- branch offices (1004), login id (2948), ticker page (2945) ----------------------
    // 1004 with tag kind 0: city 0 asks for the city list, n >= 1 for the
    // branches of the n-th city; viewType (the asking screen's) goes into
    // Type1004Request, and stays with the request until it is over. The
    // screens set cityindex before they ask.
    //
    // A 1004 answer names no city, and its tag does not tell two 1004
    // requests apart: answers pair with requests by their order on the
    // link, so one 1004 request is out at a time. One asked meanwhile
    // waits, the newest of its view type in place of an earlier one (a city
    // list and a city's branches apart), and goes once the request out is
    // over: answered (a waiting one of the same city and view type is
    // answered with it), gone with its link, or out of time. Out of time
    // is kPacketExpirySeconds after it went out: it takes no answer any
    // more (the connection gives it up, and a late answer is dropped) and
    // the screens hear of it (responseSalesDepartmentTimeout). One whose
    // link ended goes again at once, in the time it has left, unless a
    // newer one of its view type waits to go in its place.
    void requestSalesDepartment1004(int cityNo, int viewType);
    // Whether a 1004 request of that view type is out or waits to go.
    [[nodiscard]] bool asksSalesDepartment(int viewType) const;
    // An answer is read in the layout of the request it answers, whose city
    // and view type become cityindex and Type1004Request before the screens
    // hear of it (so a city list and a branch list are never read in each
    // other's layout). The connection names the request (answeringRequest);
    // an answer that names none, or one no longer out, is dropped. With no
    // name given (answers handed in directly), the request out is the one
    // answered; with none out, cityindex says. City 0: u16 n and n city names -> cityarray and citydic (name ->
    // its 1-based position as text). City >= 1: u16 n and n branches of six
    // texts (name, address, telephone, map address, longitude, latitude; the
    // last two decimal texts) -> citysales. A negative cityindex drops the
    // answer, and so does a count or a text that runs past the body.
    bool parseSalesDepartment1004(QByteArrayView body);
    // The request out is over with the answer being routed (an empty one
    // too, which gives no callback): its city and view type become
    // cityindex and Type1004Request. False when the answer names another
    // request (it is then dropped).
    bool takeAnswered1004();
    // The connection will not answer the requests of these serials.
    void branchRequestsDropped(const QList<quint64>& serials);
    // The whole body -> scrolldata.
    bool parseScrollWml(QByteArrayView body);
    // string -> mobileno, i32 -> login_userid.
    bool parseLoginId(QByteArrayView body);

    // --- state -----------------------------------------------------------------------
    QString uiTextString;        // the last interface text
    QString alertTipContents;    // text of the tip alert shown by the market screens
    NetDataCount netdata;        // traffic by day, month and in total (kilobytes)
    int regresult = 0;           // result byte of the last universal (or registration) answer
    int vaild_uservaild = 0;     // result of the last registration-code check
    int cityindex = 0;           // 0: the next 1004 answer is the city list, n: branches of city n
    int sdr_type = 0;
    int Type1004Request = 0;     // view type of the last 1004 request
    QStringList cityarray;             // city names of the last city list
    QMap<QString, QString> citydic;    // city name -> its 1-based number as text
    QList<SaleDepartmentInfo> citysales;  // branches of the last branch list
    struct Request1004 {
        int cityNo = 0;
        int viewType = 0;
        double sentAt = 0;    // Clock::now() when it first went out; 0 while it waits
        quint64 request = 0;  // the connection's serial while it is out
    };
    std::optional<Request1004> out1004;  // the 1004 request out
    QList<Request1004> waiting1004;      // 1004 requests waiting to go, in the order asked
    QByteArray scrolldata;       // body of the last ticker page (2945)
    // While an answer is routed: the connection's serial of the request it
    // answers (0: none of ours waits for it); nothing when the answer was
    // not delivered by the connection.
    std::optional<quint64> answeringRequest;

    // Push and price alerts; the current alerts are DataEngineLists::stockPriceAlertArray.
    QList<STKPriceAlertItem> stockPriceAlertHistory;  // triggered alerts (302)
    QList<STKPriceAlertItem> publicPushMsgList;       // public messages (312)
    int tokenSendStatus = 0;     // 1 when a push token was sent, then its answer's status
    int currentAlerID = 0;       // id the server gave the last alert added
    int alertStatus = 0;         // status of the last add, delete or modify
    QString deviceToken;         // the push token (set by the shell)

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    // The first 1004 request waiting goes when none is out (one out of
    // time is over first).
    void sendWaiting1004();
    // The 1004 request out is out of time.
    void expire1004();
    // sendWaiting1004 on a later pass: never from inside the connection.
    void postWaiting1004();
    DelayedCall m_expiry1004;  // the time-out of the 1004 request out

    // Sub-type data of an answer with result 2; false when malformed (then
    // nothing was changed).
    bool parseUniversalSubItem(int subType, QByteArrayView data);
    bool parseAlertStatus(int subType, QByteArrayView data);
    bool parseAlertList(int subType, QByteArrayView data);
    bool parseCurrentAlerts(QByteArrayView data);
};
