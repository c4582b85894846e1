#pragma once
// The saved mobile user of one broker: the number verified with that broker
// and the communication password obtained at verification. The key exchange
// of a trading session reads the password of the entry at entrustIndex.
//
// password is a secret: never log it. On disk it lives in the secret store,
// not in the saved-users file (see DataEngineLists).
//
// A plain aggregate like the broker records (QSList.h): public fields for the
// market engine, getters and setters under the names the screens use.

#include "trade/core/QSList.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>

struct MobileAccountList {
    QString mobile;    // empty when the customer has not verified one
    QString password;  // communication password; empty when none
    QString qsname;    // the broker's QSList::Name
    QString cxname;    // application name of the build that saved the record

    [[nodiscard]] const QString& getmobile() const { return mobile; }
    [[nodiscard]] const QString& getpassword() const { return password; }
    [[nodiscard]] const QString& getqsname() const { return qsname; }
    void setMobile(const QString& value) { mobile = value; }
    void setPassword(const QString& value) { password = value; }
    void setQsname(const QString& value) { qsname = value; }
    void setCxname(const QString& value) { cxname = value; }

    // Whether the customer verified a number with this broker: the login
    // route treats a record without one as unverified.
    [[nodiscard]] bool isVerified() const { return !mobile.isEmpty(); }

    bool operator==(const MobileAccountList&) const = default;
};

// The saved users lined up with the broker list, as the broker choice needs
// them: entry i belongs to broker i. Each broker keeps the first saved user
// whose qsname is its Name; a broker without one gets a user with empty
// mobile and password (unverified) and that qsname.
[[nodiscard]] inline QList<MobileAccountList> mobileAccountsForBrokers(const QList<QSList>& brokers,
                                                                       const QList<MobileAccountList>& saved)
{
    QList<MobileAccountList> out;
    out.reserve(brokers.size());
    for (const QSList& broker : brokers) {
        const auto held = std::find_if(saved.cbegin(), saved.cend(),
                                       [&](const MobileAccountList& user) { return user.qsname == broker.Name; });
        if (held != saved.cend()) {
            out.append(*held);
        } else {
            MobileAccountList user;
            user.mobile = QStringLiteral("");
            user.password = QStringLiteral("");
            user.qsname = broker.Name;
            out.append(user);
        }
    }
    return out;
}
