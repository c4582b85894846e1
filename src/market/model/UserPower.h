#pragma once
// The market account's rights, as the last market login answer (2936) gave
// them: result code, session id, the 64-bit rights mask and one
// UserPowerItem per right number with its validity dates and optional text.
//
// The engine keeps exactly one UserPower (DataEngine::userpower) and replaces
// it whole with every login answer. Getters ending in String build a text,
// keep it in the matching str field and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Validity of one right. Years already include 2000. An end date of
// 2000/0/0 (the packed value's end half was 0) means "no end date".
class UserPowerItem {
public:
    int beginyear = 0;
    int beginmonth = 0;
    int beginday = 0;
    int endyaer = 0;
    int endmonth = 0;
    int endday = 0;
    QString strbegindate;
    QString strenddate;
    QString strprompt;  // the right's text from the answer; null when it had none

    // "--" when the day or month is 0, else "yyyy/MM/dd".
    QString getBegindateString();
    QString getEnddateString();
    QString getPowerPromptString() const { return strprompt; }
};

class UserPower {
public:
    int login_result = -1;
    quint64 login_sessionid = 0;   // 0 when the answer carried none
    quint64 login_power = 0;       // bit n set: right n is held
    quint8 islogin = 0;            // 1 when the login was accepted
    QList<UserPowerItem> powerlist;  // item n belongs to right n
    QString strresult;
    QString strsessionid;
    QString strpower;
    QString strvalidtext;

    // Text of the result codes 0 to 6; any other code leaves strresult as it
    // was (null on a fresh record).
    QString getResultString();
    QString getSessionString();

    // Whether right n may be used now: its bit is set in login_power and the
    // current moment (platform Clock, local time) is not past the start of
    // its end day, or it has no end date. A right number without an item
    // (before the first answer, or beyond the list) is not valid.
    bool isPowerValid(int n) const;
    // "有效" or "无效".
    QString getPowerValidString(int n);
    // Date texts of item n; a null text when there is no item n.
    QString getPowerBeginDataString(int n);
    QString getPowerEndDataString(int n);
    Color getPowerBeginDataColor(int n) const;
    Color getPowerEndDataColor(int n) const;
    Color getPowerColor(int n) const;
    int getPowerCount() const { return static_cast<int>(powerlist.size()); }
    // Display name of right n: right 8, which has none of the service's,
    // gets "其他权限"; numbers outside 0-13 an empty text.
    QString getPowerString(int n);
};
