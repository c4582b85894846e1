#pragma once
// The trading side's saved files in the documents folder (property lists,
// each written atomically; a missing or unreadable file means defaults,
// never an error for the user):
//   KELBRAmobileaccount.qnv  four texts per saved mobile user: mobile,
//                            password (always empty, see below), broker, application
//   KELBRAqsname.qnv         [the broker last chosen]
//   KELBRAmineqs.qnv         the user's own broker list, as the trading engine holds it
//   KELBRAprotectortime.qnv  [idle time-out minutes, chosen row]
//   QSCRC.stk                [checksum of the broker list]
//   QSList.stk               the broker list flattened to texts: n, then per
//                            broker Name, Letter, p, p x (Key, Value), a,
//                            a x (Address, Port, Operator, AddType)
//
// The communication passwords of the saved mobile users are kept in the
// secret store (service kTradeSecretService, one entry per broker and
// mobile number), not in the file; a file of an earlier version that still
// holds them is moved there once and blanked. Where no secret store is
// reachable the passwords last only for the run.
//
// The trading engine owns one (TradeDataEngine::savedFiles()); the market
// engine loads and saves them with its own files. Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

class QObject;
class TradeDataEngine;
struct MobileAccountList;

class TradeSavedFiles {
public:
    static const QString kTradeSecretService;
    // The secret-store key of a saved mobile user's communication password.
    static QString mobileAccountSecretKey(const QString& qsname, const QString& mobile);

    // guard: the context of the secret store's answers (they are dropped
    // once it is gone).
    TradeSavedFiles(TradeDataEngine& trade, QObject* guard) : m_trade(trade), m_guard(guard) {}

    // Reads every file into the trading engine. The broker list comes first:
    // a saved-users file whose layout is ambiguous is read against it and
    // against this build's broker and application names.
    void load(const QString& brokerName, const QString& appName);
    void save();
    void saveMobileAccounts();

private:
    void loadMobileAccounts(const QString& brokerName, const QString& appName);
    void loadBrokerFiles();
    void keepCommPassword(const MobileAccountList& account);
    void fetchCommPassword(const QString& qsname, const QString& mobile);

    TradeDataEngine& m_trade;
    QObject* m_guard;
    // What the secret store is known to hold, by key: a digest of the
    // password, so that unchanged passwords are not written again.
    QHash<QString, QByteArray> m_storedCommSecrets;
};
