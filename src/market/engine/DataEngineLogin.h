#pragma once
// DataEngine, market login (2936) and user rights.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// The market account (user id, mobile number, user name, password) logs in
// with packet 2936. The answer gives a result code, the market session id
// (handed to NetDataComm::cur_sessionid, so that later requests carry the
// session packet), the rights mask with validity dates and optional texts per
// right; it becomes a fresh UserPower in `userpower`. An accepted answer also
// saves the user name to user.plist and, while bSaveUserName is on, the
// password to the secret store (never to the file; with the switch off a
// stored one is removed), and every answer updates "ChargeTag" and
// "startUpTitle" there.
//
// Main thread only. The clear password is never logged.

#include "market/model/UserPower.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <array>
#include <memory>
#include <optional>

class DataEngine;

class DataEngineLogin {
public:
    ~DataEngineLogin();

    // 2936, tag kind 0. Texts are sent as UTF-8 up to a first U+0000; empty
    // ones as empty strings. When name and password are both given and both
    // differ from the kept pair, they become the kept pair at once. Whatever
    // the pair, the one sent here is the one an accepted answer saves.
    void requestUserL2Login(int userid, const QString& mobile, const QString& username,
                            const QString& pws);
    // 2936 of the kept user, as the automatic logins send it: the kept name
    // and password together, or neither (a name without its password, when
    // the password could not be read back, would only be refused).
    void requestKeptUserLogin(int userid, const QString& mobile);

    // 2936 answer: false when the body is malformed (dropped whole: rights,
    // session id, flags and files stay as they were). The dispatcher skips it
    // while nLoginStatus is 1. Parses, applies, then saves to user.plist.
    bool parseNewMobileLogin(QByteArrayView body);

    // Makes name and pwd the kept market user (reg_username, reg_userpws),
    // wiping the previous password. Refused, with both fields left as they
    // were, when either text is longer than the 63 bytes of UTF-8 a field
    // holds: a shortened password would be a wrong one.
    bool saveCurrenUserName(const QString& name, const QString& pwd);

    // --- fields -------------------------------------------------------------------
    std::unique_ptr<UserPower> userpower;   // rights of the last answer; none before
    // Packed validity dates of the last answer, indexed by right number.
    std::array<int, 64> power_datavalue{};
    int userscores = 0;    // the user's points (user-level answer)
    int userlevel = 0;     // the user's level (user-level answer)
    int login_userid = 0;  // user id of the login-id answer
    bool isSuccessLogin = false;  // the last answer's result was accepted
    // 2: an automatic login is under way (the start value); 0: a login typed
    // on the login screen is under way; 1: the login screen stopped waiting,
    // and the next answer is dropped unread.
    qint8 nLoginStatus = 2;
    QString mobileno;      // mobile number of the login-id answer

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    // A whole 2936 answer, read without touching the engine.
    struct LoginAnswer {
        int result = -1;
        std::optional<quint64> sessionId;  // with the results that carry one
        std::unique_ptr<UserPower> power;
        std::array<int, 64> dates{};       // packed validity dates by right number
    };
    // Nothing (with one log line) when the body is malformed.
    static std::optional<LoginAnswer> parseLoginAnswer(QByteArrayView body);
    // Session id, flags, the kept user and the rights; true when the answer
    // saves the user.
    bool applyLoginAnswer(LoginAnswer answer);
    // "Name" (the password to the secret store), "ChargeTag" and
    // "startUpTitle" into an existing user.plist.
    void saveLoginToUserFile(bool savesUser);
    void forgetSentPair();

    // The pair of the latest login request (UTF-8), until an answer comes.
    QByteArray m_sentName;
    QByteArray m_sentPwd;
};
