#pragma once
// The broker list as the trading engine keeps it: one QSList per broker with
// its properties and trading-server addresses. Every field is text, numbers
// included (they arrive and stay as decimal text); a field never set is a
// null QString, which readers treat like an empty one.

#include <QtCore/QList>
#include <QtCore/QString>

// One property of a broker: number and value, each the decimal text of a byte.
// Key "1" with Value "1" keeps the broker's last address out of the random
// choice of a trading server; Key "4" selects the login route of a broker for
// which no mobile number is saved.
struct QSPropertyLIST {
    QString Key;
    QString Value;

    bool operator==(const QSPropertyLIST&) const = default;
};

// One trading-server address of a broker.
struct QSAddressLIST {
    QString Address;   // host name or numeric address
    QString Port;      // decimal text of a 16-bit port
    QString Operator;  // network-operator code, carried and saved only
    QString AddType;   // "2": where mobile-number verification sends its request

    bool operator==(const QSAddressLIST&) const = default;
};

// One broker. Name also ties a saved mobile user (MobileAccountList::qsname)
// to its broker; Letter is the index letter the broker choice groups by.
struct QSList {
    QString Name;
    QString Letter;
    QList<QSPropertyLIST> Property;  // in packet order; empty, never absent
    QList<QSAddressLIST> Address;    // in packet order; empty, never absent

    bool operator==(const QSList&) const = default;
};
