#pragma once
// The engine fields of the trading login (function 11100, reply 11101) and
// of the small requests around it (mobile verification, accounts of a
// verified mobile, branch pickers, password changes, account manager,
// self-selected exchange). TradeDataEngine inherits them, so screens read
// them as engine fields (engine->GDYD1019); the builders and parsers are
// engine operations (TradeDataEngineLogin.cpp, TradeDataEngineVerify.cpp).
//
// Texts are decoded from the reply as UTF-8 (GB18030 where a value is not
// valid UTF-8). Parallel lists (GDYD1019/GDYD1020/GDYD1021/GDYD1394,
// ACCO13008 with Array1005/Array1016/Array1021, Array1295/Array1296,
// DepartArray1005/Array1006) get one entry per record, an empty text where
// a record lacks the tag, so entry i of each belongs to the same record.
//
// Also here: ReplyFieldReader, the field walk the parsers share.
//
// Main thread only.

#include "trade/core/TradeText.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// One trading account of a verified mobile user (a record of reply 13009).
struct TradeAccountList {
    QString str1005;  // branch code
    QString str1016;  // account number (a record's 1019 lands here too)
    QString str1021;  // account type

    [[nodiscard]] const QString& get1005String() const { return str1005; }
    [[nodiscard]] const QString& get1016String() const { return str1016; }
    [[nodiscard]] const QString& get1021String() const { return str1021; }
    bool operator==(const TradeAccountList&) const = default;
};

// Whether the server assigns the customer's branch (the fields after the
// records of reply 13009).
struct JudgeNewAccountList {
    QString str32002;  // id of the assigned branch
    QString str32003;  // non-zero: the server assigns the branch

    [[nodiscard]] const QString& get32002String() const { return str32002; }
    [[nodiscard]] const QString& get32003String() const { return str32003; }
    bool operator==(const JudgeNewAccountList&) const = default;
};

// The customer's account manager (reply 13059).
struct AccountManagerList {
    QString str1290;  // telephone number
    QString str1006;  // branch name
    QString str1208;  // manager's name
    QString str2002;  // contact information

    [[nodiscard]] const QString& get1290String() const { return str1290; }
    [[nodiscard]] const QString& get1006String() const { return str1006; }
    [[nodiscard]] const QString& get1208String() const { return str1208; }
    [[nodiscard]] const QString& get2002String() const { return str2002; }
    bool operator==(const AccountManagerList&) const = default;
};

struct TradeLoginState {
    // ---- Login (11100 -> 11101) ----
    // Type of the last login request: 1 ordinary, 10 (or 11) margin, 2 stock options.
    int LoginWTType = 0;
    // Accounts of the login reply's first section (also filled by 13009).
    QStringList Array1016;
    // Shareholder accounts of the second section, one entry per record.
    QStringList GDYD1019;   // shareholder account
    QStringList GDYD1020;
    QStringList GDYD1021;   // market or account-type code
    QStringList GDYD1394;
    QStringList GDYD1019All;  // "<short type name> <account>" per entry

    // Customer-level values of the login reply. "Always" fields are
    // replaced by every reply (empty when absent); the others keep the
    // previous login's value when the reply has none.
    QString str1215;           // always; risk-assessment date compared by the menus
    QString str1291;           // always
    QString str1292;           // always
    QString str1416;           // always
    QString JJDFSTR;           // 1322, when not empty
    QString STR1322;           // 1322, when not empty
    QString JJVALUE;           // 1393, when not empty
    QString RETURN11101_1563;  // always
    QString Fun11101No1350;    // always; "1" makes the risk questionnaire send 1350=1
    QString STR1336;           // always
    QString str1562;           // always; empty or absent becomes "1"
    QString str1403;           // when not empty
    QString str1831;           // always
    QString str1832;           // always
    QString RETURN11101_1570;  // always
    QString return11101_1675;  // always
    QString return11101_1676;  // always
    QString Fun11101No1580;    // always
    QString Fun11101No1796;    // always
    QString STR1017;           // always
    QString str1755;           // when not empty
    QString str1756;           // when not empty
    QString Fun11101No1397;    // always: "code:name,code:name"
    QStringList array1397;     // the names of Fun11101No1397
    QString Fun11101No1398;    // always: the period words
    QStringList array1398;     // period codes "0".."4", in the fixed order 每月 每周 每季度 每年 每天
    QStringList array1398Name; // the period words found, same order

    // ---- Verification and account requests ----
    int TYPE13028 = 0;     // caller's type of the last 13028
    int TYPE12011 = 0;     // caller's type of the last 12010
    int AccoMsgType = 0;   // caller's type of the last 13008
    int GDSearchType = 0;  // caller's type of the last 11154
    QString XGRZ1208;      // 13071
    QString NSS13029;      // 13029: the value of its first field (the verification screen on show takes it)
    QStringList NSMA12011;  // 12011 (and 12010): the 1021 values
    QList<TradeAccountList> ACCO13008;     // 13009
    QStringList Array1005;                 // 13009, one per record
    QStringList Array1021;                 // 13009, one per record
    QList<JudgeNewAccountList> JUDGE13008;  // 13009: one record
    QStringList Array1295;  // 12059 region codes
    QStringList Array1296;  // 12059 region names
    QStringList DepartArray1005;  // 12057 branch codes
    QStringList Array1006;        // 12057 branch names
    QString STR13057;  // 13057, 13089: registration instruction
    QStringList name13057array;   // 13057, 13089: operator names
    QStringList value13057array;  // 13057, 13089: SMS numbers
    QString STR9023;   // 13057, 13089
    QString STR13055;  // 13055: communication password (secret: never log)
    QString STRSJHM;   // 13065: mobile number
    QString STR13065;  // 13065: communication password (secret: never log)
    QString STR12121;  // 12121: last 1208
    QString XGMM1208;  // 11107: trading-password change message
    QString STR11109;  // 11109: funds-password change message
    QString RETURN13081_1208;  // 13081
    QStringList DemandArray;   // 13075: "SZ"/"SH" + code, or empty
    QList<AccountManagerList> KHJL13058;  // 13059: one record
};

namespace trade {

// One field of a reply: "tag=value". tag is 0 when the text before "=" is
// not a decimal number (or there is no "=").
struct ReplyField {
    QByteArrayView raw;
    int tag = 0;
    QByteArrayView value;
};

// Walks the fields of a reply body or text: fields end at 0x00 or 0x01;
// the empty piece after the final separator is not a field. Never reads
// past the view.
class ReplyFieldReader {
public:
    explicit ReplyFieldReader(QByteArrayView text) : m_text(text) {}

    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    // Bytes from the current field's start to the end.
    [[nodiscard]] qsizetype remaining() const { return atEnd() ? 0 : m_text.size() - m_pos; }
    // The current field (an empty field at the end).
    [[nodiscard]] ReplyField peek() const;
    // The current field, then moves past it.
    ReplyField next();

    [[nodiscard]] static ReplyField parse(QByteArrayView raw);

private:
    [[nodiscard]] qsizetype fieldEnd() const;

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// A reply value as text.
[[nodiscard]] QString replyValue(QByteArrayView value);

} // namespace trade
