#include "trade/core/TradeSavedFiles.h"

#include "platform/SecretStore.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"
#include "util/SavedFile.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSet>
#include <QtCore/QUrl>

using savedfile::isText;
using savedfile::nonNull;
using savedfile::readArray;
using savedfile::textOf;
using savedfile::write;

const QString TradeSavedFiles::kTradeSecretService = QStringLiteral("qnv.trade");

namespace {

const QString kQSCRCFile = QStringLiteral("QSCRC.stk");
const QString kQSListFile = QStringLiteral("QSList.stk");
// The trading-side files carry the firm code in front of their names.
const QString kFirmCode = QStringLiteral("KELBRA");
const QString kMobileAccountFile = kFirmCode + QStringLiteral("mobileaccount.qnv");
const QString kQSNameFile = kFirmCode + QStringLiteral("qsname.qnv");
const QString kMineQSFile = kFirmCode + QStringLiteral("mineqs.qnv");
const QString kProtectorFile = kFirmCode + QStringLiteral("protectortime.qnv");

// A decimal text of 1 to 19 digits, as the idle time-out fields hold.
bool isDecimalField(const QString& text)
{
    if (text.isEmpty() || text.size() > PROTECTOR::kMaxText)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Reads QSList.stk's flat texts; nothing when a count is not a decimal
// number or announces more than the array holds.
class BrokerListReader {
public:
    explicit BrokerListReader(const QVariantList& array) : m_array(array) {}

    std::optional<QList<QSList>> read()
    {
        const auto brokers = count();
        if (!brokers)
            return std::nullopt;
        QList<QSList> list;
        for (qint64 b = 0; b < *brokers; ++b) {
            QSList broker;
            const auto name = text();
            const auto letter = text();
            const auto properties = count();
            if (!name || !letter || !properties)
                return std::nullopt;
            broker.Name = *name;
            broker.Letter = *letter;
            for (qint64 p = 0; p < *properties; ++p) {
                const auto key = text();
                const auto value = text();
                if (!key || !value)
                    return std::nullopt;
                broker.Property.append(QSPropertyLIST{*key, *value});
            }
            const auto addresses = count();
            if (!addresses)
                return std::nullopt;
            for (qint64 a = 0; a < *addresses; ++a) {
                const auto address = text();
                const auto port = text();
                const auto op = text();
                const auto type = text();
                if (!address || !port || !op || !type)
                    return std::nullopt;
                broker.Address.append(QSAddressLIST{*address, *port, *op, *type});
            }
            list.append(std::move(broker));
        }
        return list;
    }

private:
    std::optional<QString> text()
    {
        if (m_pos >= m_array.size() || !isText(m_array.at(m_pos)))
            return std::nullopt;
        return m_array.at(m_pos++).toString();
    }

    // A count can never exceed the elements left, so it is checked against them.
    std::optional<qint64> count()
    {
        const auto t = text();
        if (!t)
            return std::nullopt;
        bool ok = false;
        const qint64 n = t->toLongLong(&ok);
        if (!ok || n < 0 || n > m_array.size() - m_pos)
            return std::nullopt;
        return n;
    }

    const QVariantList& m_array;
    qsizetype m_pos = 0;
};

// How well one reading of the saved-users file fits what we know: records
// whose broker field names a known broker, and (four texts) records whose
// application field names a known application.
qsizetype usersReadingScore(const QStringList& texts, qsizetype width, const QSet<QString>& brokers,
                            const QSet<QString>& apps)
{
    qsizetype score = 0;
    for (qsizetype i = 0; i + width <= texts.size(); i += width) {
        if (brokers.contains(texts.at(i + 2)))
            ++score;
        if (width == 4 && apps.contains(texts.at(i + 3)))
            ++score;
    }
    return score;
}

// Texts per record of the saved-users file: four, or three in files of
// older versions (no application name). A count that is a multiple of 12
// reads either way, and the wrong way shifts every field (numbers become
// broker names, passwords numbers); the reading that names more of the
// brokers and applications we know is taken.
qsizetype mobileAccountWidth(const QStringList& texts, const QSet<QString>& brokers, const QSet<QString>& apps)
{
    const bool byFour = texts.size() % 4 == 0;
    const bool byThree = texts.size() % 3 == 0;
    // A count that is not a multiple of 4 keeps the three-text reading (its
    // texts after the last whole record are ignored).
    if (!byFour || !byThree || texts.isEmpty())
        return byFour ? 4 : 3;

    const qsizetype four = usersReadingScore(texts, 4, brokers, apps);
    const qsizetype three = usersReadingScore(texts, 3, brokers, apps);
    if (four != three)
        return four > three ? 4 : 3;
    qCWarning(lcTradeEngine) << "saved mobile users: layout not settled by the broker list; read as four texts each";
    return 4;
}

QVariantList flattenBrokerList(const QList<QSList>& brokers)
{
    QVariantList out;
    out.append(QString::number(brokers.size()));
    for (const QSList& broker : brokers) {
        out.append(nonNull(broker.Name));
        out.append(nonNull(broker.Letter));
        out.append(QString::number(broker.Property.size()));
        for (const QSPropertyLIST& p : broker.Property) {
            out.append(nonNull(p.Key));
            out.append(nonNull(p.Value));
        }
        out.append(QString::number(broker.Address.size()));
        for (const QSAddressLIST& a : broker.Address) {
            out.append(nonNull(a.Address));
            out.append(nonNull(a.Port));
            out.append(nonNull(a.Operator));
            out.append(nonNull(a.AddType));
        }
    }
    return out;
}

QByteArray passwordDigest(const QString& password)
{
    QByteArray bytes = password.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    trade::secureWipe(bytes);
    return digest;
}

} // namespace

void TradeSavedFiles::load(const QString& brokerName, const QString& appName)
{
    loadBrokerFiles();
    loadMobileAccounts(brokerName, appName);
}

void TradeSavedFiles::save()
{
    saveMobileAccounts();
    write(kQSNameFile, QVariantList{nonNull(m_trade.entrustName)}, lcTradeEngine());
    if (m_trade.MineQSArray)
        write(kMineQSFile, *m_trade.MineQSArray, lcTradeEngine());
    write(kProtectorFile, QVariantList{QString::fromUtf8(PROTECTOR::minutes()), QString::fromUtf8(PROTECTOR::row())},
          lcTradeEngine());
    if (!m_trade.QSCRC.isNull())
        write(kQSCRCFile, QVariantList{m_trade.QSCRC}, lcTradeEngine());
    write(kQSListFile, flattenBrokerList(m_trade.QSInformation), lcTradeEngine());
}

void TradeSavedFiles::loadMobileAccounts(const QString& brokerName, const QString& appName)
{
    const auto array = readArray(kMobileAccountFile, lcTradeEngine());
    if (!array)
        return;
    QStringList texts;
    for (const QVariant& v : *array) {
        if (!isText(v)) {
            qCWarning(lcTradeEngine) << "saved mobile users: a value is no text; file ignored";
            return;
        }
        texts.append(v.toString());
    }
    // Four texts per user; files of older versions have three (no application
    // name). Texts after the last whole record are ignored.
    QSet<QString> brokers;
    for (const QSList& broker : m_trade.QSInformation)
        brokers.insert(broker.Name);
    if (!brokerName.isEmpty())
        brokers.insert(brokerName);
    QSet<QString> apps;
    if (!appName.isEmpty())
        apps.insert(appName);
    const qsizetype width = mobileAccountWidth(texts, brokers, apps);
    QList<MobileAccountList> accounts;
    bool legacyPasswords = false;
    for (qsizetype i = 0; i + width <= texts.size(); i += width) {
        MobileAccountList account;
        account.mobile = texts.at(i);
        account.password = texts.at(i + 1);
        account.qsname = texts.at(i + 2);
        account.cxname = width == 4 ? texts.at(i + 3) : appName;
        legacyPasswords = legacyPasswords || !account.password.isEmpty();
        accounts.append(account);
    }
    m_trade.MobileAccountArray = accounts;

    for (const MobileAccountList& account : accounts) {
        if (account.password.isEmpty() && !account.mobile.isEmpty())
            fetchCommPassword(account.qsname, account.mobile);
    }
    // Passwords of an earlier version's file go to the secret store, and the
    // file is written again without them.
    if (legacyPasswords)
        saveMobileAccounts();
}

void TradeSavedFiles::loadBrokerFiles()
{
    if (const auto array = readArray(kQSNameFile, lcTradeEngine()); array && !array->isEmpty()) {
        if (const auto name = textOf(array->at(0)))
            m_trade.entrustName = *name;
    }

    m_trade.MineQSArray = readArray(kMineQSFile, lcTradeEngine());

    if (const auto array = readArray(kProtectorFile, lcTradeEngine()); array && array->size() == 2) {
        const std::optional<QString> minutes = textOf(array->at(0));
        const std::optional<QString> row = textOf(array->at(1));
        if (minutes && row && isDecimalField(*minutes) && isDecimalField(*row)) {
            PROTECTOR::setMinutes(minutes->toLatin1());
            PROTECTOR::setRow(row->toLatin1());
        } else {
            qCWarning(lcTradeEngine) << "idle time-out file holds no decimal texts; defaults kept";
        }
    }

    if (const auto array = readArray(kQSCRCFile, lcTradeEngine()); array && array->size() == 1) {
        if (const auto crc = textOf(array->at(0)))
            m_trade.QSCRC = *crc;
    }

    std::optional<QList<QSList>> brokers;
    if (const auto array = readArray(kQSListFile, lcTradeEngine()); array && !array->isEmpty()) {
        brokers = BrokerListReader(*array).read();
        if (!brokers)
            qCWarning(lcTradeEngine) << "QSList.stk announces more than it holds; ignored";
    }
    if (brokers) {
        m_trade.QSInformation = *brokers;
    } else {
        // Without the list its checksum would tell the server not to send it
        // again; forget it so that the next broker request brings the list.
        m_trade.QSCRC = QString();
    }
}

void TradeSavedFiles::saveMobileAccounts()
{
    QVariantList texts;
    for (const MobileAccountList& account : m_trade.MobileAccountArray) {
        texts.append(nonNull(account.mobile));
        texts.append(QStringLiteral(""));  // the password lives in the secret store
        texts.append(nonNull(account.qsname));
        texts.append(nonNull(account.cxname));
        if (!account.password.isEmpty())
            keepCommPassword(account);
    }
    write(kMobileAccountFile, texts, lcTradeEngine());
}

QString TradeSavedFiles::mobileAccountSecretKey(const QString& qsname, const QString& mobile)
{
    // Percent-encoded parts, so that no broker name or number can make two
    // users share a key.
    return QStringLiteral("mobileaccount/") + QString::fromLatin1(QUrl::toPercentEncoding(qsname)) + u'/'
        + QString::fromLatin1(QUrl::toPercentEncoding(mobile));
}

void TradeSavedFiles::keepCommPassword(const MobileAccountList& account)
{
    const QString key = mobileAccountSecretKey(account.qsname, account.mobile);
    const QByteArray digest = passwordDigest(account.password);
    if (m_storedCommSecrets.value(key) == digest)
        return;
    SecretStore::writeSecret(kTradeSecretService, key, account.password, m_guard, [this, key, digest](bool ok) {
        if (!ok) {
            m_releaseWhenKept.remove(key);
            qCInfo(lcTradeEngine) << "communication password not kept: no secret store";
            return;
        }
        m_storedCommSecrets.insert(key, digest);
        // The verification that used it may have ended while the store
        // was taking it.
        if (!m_releaseWhenKept.remove(key))
            return;
        for (MobileAccountList& user : m_trade.MobileAccountArray) {
            if (!user.password.isEmpty() && mobileAccountSecretKey(user.qsname, user.mobile) == key
                && passwordDigest(user.password) == digest)
                trade::secureWipe(user.password);
        }
    });
}

void TradeSavedFiles::fetchCommPassword(const QString& qsname, const QString& mobile, std::function<void(bool)> done)
{
    const QString key = mobileAccountSecretKey(qsname, mobile);
    SecretStore::readSecret(kTradeSecretService, key, m_guard,
                            [this, key, qsname, mobile, done = std::move(done)](std::optional<QString> password) {
        if (!password || password->isEmpty()) {
            if (done)
                done(false);
            return;
        }
        m_storedCommSecrets.insert(key, passwordDigest(*password));
        // The list may have been rebuilt meanwhile: fill whichever records
        // still belong to that broker and number and have no password yet.
        for (MobileAccountList& account : m_trade.MobileAccountArray) {
            if (account.qsname == qsname && account.mobile == mobile && account.password.isEmpty())
                account.password = *password;
        }
        trade::secureWipe(*password);
        if (done)
            done(true);
    });
}

bool TradeSavedFiles::hasCommPassword(const MobileAccountList& account) const
{
    return !account.password.isEmpty()
        || (!account.mobile.isEmpty() && m_storedCommSecrets.contains(mobileAccountSecretKey(account.qsname, account.mobile)));
}

void TradeSavedFiles::readCommPassword(const MobileAccountList& account, std::function<void(bool)> done)
{
    // In use again: it stays until this verification lets go of it.
    m_releaseWhenKept.remove(mobileAccountSecretKey(account.qsname, account.mobile));
    if (!account.password.isEmpty()) {
        done(true);
        return;
    }
    fetchCommPassword(account.qsname, account.mobile, std::move(done));
}

void TradeSavedFiles::releaseCommPassword(MobileAccountList& account)
{
    if (account.password.isEmpty())
        return;
    const QString key = mobileAccountSecretKey(account.qsname, account.mobile);
    if (m_storedCommSecrets.value(key) == passwordDigest(account.password))
        trade::secureWipe(account.password);
    else
        m_releaseWhenKept.insert(key);
}
