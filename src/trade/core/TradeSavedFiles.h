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
// reachable the passwords last only for the run. A password the store
// holds is in memory only while a verification uses it: it is read back
// for the verification (readCommPassword) and wiped after it
// (releaseCommPassword), or, when the store was still taking it as the
// verification ended (a desktop keyring answers later than a verification
// on a fast link), as soon as the store says it holds it.
//
// The trading engine owns one (TradeDataEngine::savedFiles()); the market
// engine loads and saves them with its own files. Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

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

    // Whether the user has a communication password: in memory, or kept by
    // the secret store.
    [[nodiscard]] bool hasCommPassword(const MobileAccountList& account) const;
    // Brings the communication password of the user into memory, from the
    // secret store when it is not there: done(true) once it is in the
    // user's records, done(false) when the store gives none. done may run
    // before the call returns; it never runs once the engine is gone.
    void readCommPassword(const MobileAccountList& account, std::function<void(bool found)> done);
    // Wipes the user's communication password from memory when the secret
    // store holds that password; one the store is still taking goes when
    // the store has it, unless a verification reads it again first; else
    // it stays for the run.
    void releaseCommPassword(MobileAccountList& account);

private:
    void loadMobileAccounts(const QString& brokerName, const QString& appName);
    void loadBrokerFiles();
    void keepCommPassword(const MobileAccountList& account);
    void fetchCommPassword(const QString& qsname, const QString& mobile, std::function<void(bool found)> done = {});

    TradeDataEngine& m_trade;
    QObject* m_guard;
    // What the secret store is known to hold, by key: a digest of the
    // password, so that unchanged passwords are not written again.
    QHash<QString, QByteArray> m_storedCommSecrets;
    // Keys whose password no verification uses any more, to be wiped once
    // the store has taken it.
    QSet<QString> m_releaseWhenKept;
};
