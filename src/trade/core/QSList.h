#pragma once
// The broker list as the trading engine keeps it: one QSList per broker with
// its properties and trading-server addresses. Every field is text, numbers
// included (they arrive and stay as decimal text); a field never set is a
// null QString, which readers treat like an empty one.
//
// The fields are public (the market engine fills and saves them directly);
// the getters and setters are the names the trading screens use. The
// records are plain aggregates: no archive of their own, the market engine
// saves them as flat texts (DataEngineLists).

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// One property of a broker: number and value, each the decimal text of a byte.
// Key "1" with Value "1" keeps the broker's last address out of the random
// choice of a trading server; Key "4" selects the login route of a broker for
// which no mobile number is saved.
struct QSPropertyLIST {
    QString Key;
    QString Value;

    [[nodiscard]] const QString& getKey() const { return Key; }
    [[nodiscard]] const QString& getValue() const { return Value; }
    void setKey(const QString& value) { Key = value; }
    void setValue(const QString& value) { Value = value; }

    bool operator==(const QSPropertyLIST&) const = default;
};

// One trading-server address of a broker.
struct QSAddressLIST {
    QString Address;   // host name or numeric address
    QString Port;      // decimal text of a 16-bit port
    QString Operator;  // network-operator code, carried and saved only
    QString AddType;   // "2": where mobile-number verification sends its request

    [[nodiscard]] const QString& getAddress() const { return Address; }
    [[nodiscard]] const QString& getPort() const { return Port; }
    [[nodiscard]] const QString& getOperator() const { return Operator; }
    [[nodiscard]] const QString& getAddType() const { return AddType; }
    void setAddress(const QString& value) { Address = value; }
    void setPort(const QString& value) { Port = value; }
    void setOperator(const QString& value) { Operator = value; }
    void setAddType(const QString& value) { AddType = value; }

    // The port as a number, read unsigned: "0".."65535". A text of -32768..-1
    // (what a signed reading of a port above 32767 once saved) is the same
    // 16 bits and gives that port. Nothing for anything else.
    [[nodiscard]] std::optional<quint16> portNumber() const
    {
        bool ok = false;
        const int value = Port.toInt(&ok);
        if (!ok || value < -32768 || value > 65535)
            return std::nullopt;
        return quint16(value < 0 ? value + 65536 : value);
    }

    bool operator==(const QSAddressLIST&) const = default;
};

// One broker. Name also ties a saved mobile user (MobileAccountList::qsname)
// to its broker; Letter is the index letter the broker choice groups by.
struct QSList {
    QString Name;
    QString Letter;
    QList<QSPropertyLIST> Property;  // in packet order; empty, never absent
    QList<QSAddressLIST> Address;    // in packet order; empty, never absent

    [[nodiscard]] const QString& getName() const { return Name; }
    [[nodiscard]] const QString& getLetter() const { return Letter; }
    [[nodiscard]] const QList<QSPropertyLIST>& getProperty() const { return Property; }
    [[nodiscard]] const QList<QSAddressLIST>& getAddress() const { return Address; }
    void setName(const QString& value) { Name = value; }
    void setLetter(const QString& value) { Letter = value; }
    void setProperty(const QList<QSPropertyLIST>& value) { Property = value; }
    void setAddress(const QList<QSAddressLIST>& value) { Address = value; }

    bool operator==(const QSList&) const = default;
};
