#pragma once
// The saved mobile user of one broker: the number verified with that broker
// and the communication password obtained at verification. The key exchange
// of a trading session reads the password of the entry at entrustIndex.
//
// password is a secret: never log it. On disk it lives in the secret store,
// not in the saved-users file (see DataEngineLists).

#include <QtCore/QString>

struct MobileAccountList {
    QString mobile;    // empty when the customer has not verified one
    QString password;  // communication password; empty when none
    QString qsname;    // the broker's QSList::Name
    QString cxname;    // application name of the build that saved the record

    bool operator==(const MobileAccountList&) const = default;
};
