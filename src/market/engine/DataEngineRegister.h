#pragma once
// DataEngine, registration, user and self-list sync packets (1902-1904, 2902-2913).
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
//   2903  register a mobile number          -> regresult
//   2904  check its verification code       -> vaild_uservaild, vaild_userid, user.plist
//   2908  recommend the application         -> regresult
//   2910  the user's score and level        -> userscores, userlevel
//   2911/2912  self-selected list download  -> selStk_Result, selfselstocklist(tmp)
//         (the 2912 request is DataEngineLists::requestSelStockByUserName)
//   2913  ticker texts                      -> scrolltext
//   2902  launch advertisement              -> imageid, login_image, ad.ad
//   1902  CRM self-list sync (trading side) -> synchResult, stkarray
//   1903  service text                      -> ServiceInfo
//   1904  communication password request    -> tradeLoginResult, tLoginStr
//
// Requests go on the ordinary send path; the 29xx ones with tag kind 0, the
// CRM ones (19xx) with the connection's current tag. Every request body is
// refused (logged, nothing sent) when it passes the 16-bit length field.
//
// Answers: a body that ends before its fields or its counts is dropped whole
// (false, one warning, nothing changed). Mobile numbers, passwords and user
// ids are never logged.
//
// Main thread only.

#include "market/model/ScrollTextItem.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class DataEngine;

class DataEngineRegister {
public:
    // Longest texts the requests carry, in UTF-8 bytes; longer ones are cut
    // at a character boundary.
    static constexpr int kMaxRegMobileBytes = 127;   // 2903, 2904
    static constexpr int kMaxCrmMobileBytes = 19;    // 1902, 1904
    static constexpr int kMaxCrmPasswordBytes = 99;  // 1902

    // --- requests -----------------------------------------------------------------
    // 2903: registers a mobile number.
    void requestUserReg(const QString& mobile);
    // 2904: the verification code the server sent to the mobile number.
    void requestValidReg(const QString& mobile, int code);
    // Most bytes a 2908 body may have: the server reads it into a buffer of
    // this size behind the 7-byte header (19 numbers of 11 digits fit).
    static constexpr int kMaxMobilePhoneBodyBytes = 256;
    // 2908: recommends the application to the first len numbers (at most
    // as many as given) in the name of username. False, with nothing sent,
    // when the body would pass kMaxMobilePhoneBodyBytes.
    bool requestMobilePhone(const QStringList& numbers, int len, const QString& username);
    // The 2908 body's size for these numbers and user name.
    static qsizetype mobilePhoneBodySize(const QStringList& numbers, const QString& username);
    // 2910: the user's score and level (empty body).
    void requestUserLevel();
    // 2913: the ticker texts.
    void requestScrollText();
    // 1902: syncs codes under a saved mobile user of the broker. cint (1
    // download and merge, 2 upload, 3 download and replace) is kept in
    // SEND1902COUNT first; the answer's codes are taken unless it is 2.
    void requestCrmSelfStock(const QString& mobile, const QString& pws, int type, const QStringList& codes,
                             int cint);
    // 1904: asks for the communication password of a mobile number; type is
    // kept in commpwstype.
    void requestComPws(const QString& mobile, int type);

    // --- answers ------------------------------------------------------------------
    // 2903 and 2908: the first (signed) byte -> regresult.
    bool parseUserReg(QByteArrayView body);
    bool parseMobilePhone(QByteArrayView body);
    // 2904: status -> vaild_uservaild. Nonzero: vaild_userid 0. Zero: the
    // user id -> vaild_userid and user.plist "userid"; bindMobileNoTmp ->
    // reg_mobilephone and "Phone"; a saved "DeviceID" longer than 18
    // characters becomes its first 19 followed by "A" (marks a verified
    // device; a marked one stays as it is). The file is written only when
    // it can be read.
    bool parseValidReg(QByteArrayView body);
    bool parseUserLevel(QByteArrayView body);
    // 2911 and 2912; type is the answer's tag kind: 2 fills
    // selfselstocklisttmp, 0 puts the codes in front of selfselstocklist
    // (emptied first when at most 100 codes come or it is empty, else
    // without its first 99) and cuts it to 100; other kinds (1: the upload's
    // answer) only take the result. A nonzero result changes no list.
    bool parseSelStock(QByteArrayView body, int type);
    bool parseScrollText(QByteArrayView body);
    // 2902; type 1 when the answer had the 32-bit length header (the
    // picture length is then 32-bit too). An id below 1 or equal to imageid
    // changes nothing. A picture that is not an image (PNG, JPEG, GIF or
    // BMP) leaves login_image empty and ad.ad unwritten.
    bool parseImageAd(QByteArrayView body, int type);
    bool parseCrmSelfStock(QByteArrayView body);
    bool parseComService(QByteArrayView body);
    bool parseComPws(QByteArrayView body);

    // Whether bytes start like an image file the shell can show.
    static bool looksLikeImage(QByteArrayView bytes);

    // --- fields -------------------------------------------------------------------
    int selStk_Result = 0;       // result byte of the last self-list answer
    int tradeLoginResult = 0;    // result byte of the last 1904 answer
    int SEND1902COUNT = 0;       // mode of the last 1902 request
    int synchResult = 0;         // result byte of the last 1902 answer
    int commpwstype = 0;         // type of the last 1904 request
    QString bindMobileNoTmp;     // the mobile number being registered (set by the screens)
    QString tLoginStr;           // text of the last 1904 answer
    QList<ScrollTextItem> scrolltext;
    QStringList stkarray;        // codes of the last 1902 download

protected:
    DataEngine& self();
    const DataEngine& self() const;
};
