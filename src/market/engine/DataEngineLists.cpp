// Saved stock lists, price alerts, the advertisement and the trading side's saved files; request 2912.
#include "market/engine/DataEngineLists.h"

#include "market/engine/DataEngine.h"
#include "market/engine/DataEngineRequests.h"
#include "platform/PlistStore.h"
#include "platform/SecretStore.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "util/Util.h"
#include "util/WireCodec.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSet>
#include <QtCore/QUrl>

using market::engine_detail::sendPacket;

const QString DataEngineLists::kTradeSecretService = QStringLiteral("qnv.trade");

namespace {

const QString kSelfSelFile = QStringLiteral("selfselfile.stk");
const QString kHistoryFile = QStringLiteral("Histroyfile.stk");
const QString kPriceAlertFile = QStringLiteral("stkPriceAlertData.plist");
const QString kADFile = QStringLiteral("ad.ad");
const QString kSelectHost = QStringLiteral("selecthost.qnv");
const QString kQSCRCFile = QStringLiteral("QSCRC.stk");
const QString kQSListFile = QStringLiteral("QSList.stk");
// The trading-side files carry the firm code in front of their names.
const QString kFirmCode = QStringLiteral("KELBRA");
const QString kMobileAccountFile = kFirmCode + QStringLiteral("mobileaccount.qnv");
const QString kQSNameFile = kFirmCode + QStringLiteral("qsname.qnv");
const QString kMineQSFile = kFirmCode + QStringLiteral("mineqs.qnv");
const QString kProtectorFile = kFirmCode + QStringLiteral("protectortime.qnv");

constexpr quint16 kTypeSelStockByUserName = 2912;

std::optional<QVariant> readPlist(const QString& name)
{
    const QString path = Util::getFilePath(name);
    if (path.isEmpty())
        return std::nullopt;
    return PlistStore::readFile(path);
}

// The file's root array; nothing when the file is missing or not an array.
std::optional<QVariantList> readArray(const QString& name)
{
    const std::optional<QVariant> root = readPlist(name);
    if (!root)
        return std::nullopt;
    if (root->typeId() != QMetaType::QVariantList) {
        qCWarning(lcDataEngine).noquote() << name << "is not an array; ignored";
        return std::nullopt;
    }
    return root->toList();
}

void writePlist(const QString& name, const QVariant& value)
{
    const QString path = Util::getFilePath(name);
    if (path.isEmpty() || !PlistStore::writeFile(path, value, true))
        qCWarning(lcDataEngine).noquote() << name << "could not be written";
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

// Numbers of the alert arrays; their flags may have been written as booleans.
bool isNumber(const QVariant& v)
{
    return PlistStore::isNumber(v) || v.typeId() == QMetaType::Bool;
}

// A text, or the decimal text of an integer; nothing for other values.
std::optional<QString> textOf(const QVariant& v)
{
    if (isText(v))
        return v.toString();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::Int)
        return v.toString();
    return std::nullopt;
}

// A list of codes; nothing when an element is not a text.
std::optional<QStringList> codeList(const QVariantList& array, const QString& name)
{
    QStringList codes;
    codes.reserve(array.size());
    for (const QVariant& v : array) {
        if (!isText(v)) {
            qCWarning(lcDataEngine).noquote() << name << "holds a value that is no code; defaults used";
            return std::nullopt;
        }
        codes.append(v.toString());
    }
    return codes;
}

QStringList loadCodeList(const QString& name, int limit)
{
    std::optional<QStringList> codes;
    if (const auto array = readArray(name))
        codes = codeList(*array, name);
    if (!codes)
        return {QStringLiteral("SH000001"), QStringLiteral("SZ399001")};
    if (codes->size() > limit)
        codes->resize(limit);
    return *codes;
}

QVariantList toVariantList(const QStringList& list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const QString& s : list)
        out.append(s);
    return out;
}

QString nonNull(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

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
    qCWarning(lcDataEngine) << "saved mobile users: layout not settled by the broker list; read as four texts each";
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
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// The ten parallel arrays of stkPriceAlertData.plist.
const QString kAlertIdKey = QStringLiteral("alerIDArr");
const QString kAlertCodeKey = QStringLiteral("codeArr");
const QString kAlertNameKey = QStringLiteral("nameArr");
const QString kAlertHighKey = QStringLiteral("priceHighArr");
const QString kAlertLowKey = QStringLiteral("priceLowArr");
const QString kAlertZFKey = QStringLiteral("zfArr");
const QString kAlertValidKey = QStringLiteral("vailidArr");
const QString kAlertDFKey = QStringLiteral("dfArr");
const QString kAlertHSKey = QStringLiteral("hsArr");
const QString kAlertMineKey = QStringLiteral("mineArr");

} // namespace

// --- saving and loading -----------------------------------------------------------------

void DataEngineLists::saveUserData()
{
    saveSelfSelStockData();
    savHistoryData();

    const DataEngine& engine = self();
    writePlist(kSelectHost, engine.SelectHostid.isNull() ? QVariantList() : QVariantList{engine.SelectHostid});

    saveMobileAccounts();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    writePlist(kQSNameFile, QVariantList{nonNull(trade->entrustName)});
    if (trade->MineQSArray)
        writePlist(kMineQSFile, *trade->MineQSArray);
    writePlist(kProtectorFile, QVariantList{QString::fromUtf8(PROTECTOR::minutes()),
                                            QString::fromUtf8(PROTECTOR::row())});
    if (!trade->QSCRC.isNull())
        writePlist(kQSCRCFile, QVariantList{trade->QSCRC});
    writePlist(kQSListFile, flattenBrokerList(trade->QSInformation));
}

void DataEngineLists::loadUserData()
{
    loadSelfSelStkData();
    loadHistoryData();
    loadStkPriceAlertData();
    loadADImageData();
    self().loadUserBaseInfoData();
    loadSelectHost();
    // The broker list first: a saved-users file whose layout is ambiguous is
    // read against it.
    loadBrokerFiles();
    loadMobileAccounts();
}

void DataEngineLists::loadSelfSelStkData()
{
    selfselstocklist = loadCodeList(kSelfSelFile, kMaxSelfSelStocks);
}

void DataEngineLists::saveSelfSelStockData()
{
    writePlist(kSelfSelFile, toVariantList(selfselstocklist));
}

void DataEngineLists::loadHistoryData()
{
    historystocklist = loadCodeList(kHistoryFile, kMaxHistoryStocks);
}

void DataEngineLists::savHistoryData()
{
    writePlist(kHistoryFile, toVariantList(historystocklist));
}

void DataEngineLists::loadStkPriceAlertData()
{
    const std::optional<QVariant> root = readPlist(kPriceAlertFile);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap dic = root->toMap();
    const QString keys[] = {kAlertIdKey, kAlertCodeKey, kAlertNameKey, kAlertHighKey, kAlertLowKey,
                            kAlertZFKey, kAlertValidKey, kAlertDFKey, kAlertHSKey, kAlertMineKey};
    QVariantList arrays[std::size(keys)];
    qsizetype count = -1;
    for (size_t k = 0; k < std::size(keys); ++k) {
        const QVariant v = dic.value(keys[k]);
        if (v.typeId() != QMetaType::QVariantList || v.toList().isEmpty())
            return;
        arrays[k] = v.toList();
        count = count < 0 ? arrays[k].size() : std::min(count, arrays[k].size());
    }
    QList<STKPriceAlertItem> alerts;
    for (qsizetype i = 0; i < count; ++i) {
        const QVariant& code = arrays[1].at(i);
        const QVariant& name = arrays[2].at(i);
        bool ok = isText(code) && isText(name);
        for (size_t k : {0, 3, 4, 5, 6, 7, 8, 9})
            ok = ok && isNumber(arrays[k].at(i));
        if (!ok) {
            qCWarning(lcDataEngine) << "stkPriceAlertData.plist holds a value of the wrong type; alerts kept";
            return;
        }
        STKPriceAlertItem item;
        item.alertID = arrays[0].at(i).toInt();
        item.code = code.toString();
        item.name = name.toString();
        item.fHighPrice = arrays[3].at(i).toFloat();
        item.fLowPrice = arrays[4].at(i).toFloat();
        item.fZF = arrays[5].at(i).toFloat();
        item.vailidPeriod = arrays[6].at(i).toInt();
        item.fDF = arrays[7].at(i).toFloat();
        item.fHS = arrays[8].at(i).toFloat();
        item.showMine = arrays[9].at(i).toInt();
        alerts.append(item);
    }
    stockPriceAlertArray = alerts;
}

void DataEngineLists::saveStkPriceAlertData()
{
    const std::optional<QVariant> root = readPlist(kPriceAlertFile);
    QVariantMap dic = root && root->typeId() == QMetaType::QVariantMap ? root->toMap() : QVariantMap();
    QVariantList ids, codes, names, highs, lows, zfs, valids, dfs, hss, mines;
    for (const STKPriceAlertItem& item : stockPriceAlertArray) {
        ids.append(item.alertID);
        codes.append(nonNull(item.code));
        names.append(nonNull(item.name));
        highs.append(double(item.fHighPrice));
        lows.append(double(item.fLowPrice));
        zfs.append(double(item.fZF));
        valids.append(item.vailidPeriod);
        dfs.append(double(item.fDF));
        hss.append(double(item.fHS));
        mines.append(item.showMine);
    }
    dic.insert(kAlertIdKey, ids);
    dic.insert(kAlertCodeKey, codes);
    dic.insert(kAlertNameKey, names);
    dic.insert(kAlertHighKey, highs);
    dic.insert(kAlertLowKey, lows);
    dic.insert(kAlertZFKey, zfs);
    dic.insert(kAlertValidKey, valids);
    dic.insert(kAlertDFKey, dfs);
    dic.insert(kAlertHSKey, hss);
    dic.insert(kAlertMineKey, mines);
    writePlist(kPriceAlertFile, dic);
}

void DataEngineLists::loadADImageData()
{
    const auto array = readArray(kADFile);
    if (!array || array->isEmpty())
        return;
    if (isNumber(array->at(0)))
        imageid = array->at(0).toInt();
    if (array->size() == 2 && array->at(1).typeId() == QMetaType::QByteArray)
        login_image = array->at(1).toByteArray();
}

void DataEngineLists::loadSelectHost()
{
    const auto array = readArray(kSelectHost);
    if (!array || array->size() != 1)
        return;
    const std::optional<QString> text = textOf(array->at(0));
    bool ok = false;
    const int index = text ? text->toInt(&ok) : 0;
    if (!ok) {
        qCWarning(lcDataEngine) << "selecthost.qnv holds no server index; ignored";
        return;
    }
    self().SelectHostid = *text;
    // The connection checks the index against its management servers.
    NetDataComm::Instance()->setMangeServerIndex(index);
}

void DataEngineLists::loadMobileAccounts()
{
    const auto array = readArray(kMobileAccountFile);
    if (!array)
        return;
    QStringList texts;
    for (const QVariant& v : *array) {
        if (!isText(v)) {
            qCWarning(lcDataEngine) << "saved mobile users: a value is no text; file ignored";
            return;
        }
        texts.append(v.toString());
    }
    // Four texts per user; files of older versions have three (no application
    // name). Texts after the last whole record are ignored.
    QSet<QString> brokers;
    for (const QSList& broker : TradeDataEngine::Instance()->QSInformation)
        brokers.insert(broker.Name);
    if (!self().QSName.isEmpty())
        brokers.insert(self().QSName);
    QSet<QString> apps;
    if (!self().ProName.isEmpty())
        apps.insert(self().ProName);
    const qsizetype width = mobileAccountWidth(texts, brokers, apps);
    QList<MobileAccountList> accounts;
    bool legacyPasswords = false;
    for (qsizetype i = 0; i + width <= texts.size(); i += width) {
        MobileAccountList account;
        account.mobile = texts.at(i);
        account.password = texts.at(i + 1);
        account.qsname = texts.at(i + 2);
        account.cxname = width == 4 ? texts.at(i + 3) : self().ProName;
        legacyPasswords = legacyPasswords || !account.password.isEmpty();
        accounts.append(account);
    }
    TradeDataEngine::Instance()->MobileAccountArray = accounts;

    for (const MobileAccountList& account : accounts) {
        if (account.password.isEmpty() && !account.mobile.isEmpty())
            fetchCommPassword(account.qsname, account.mobile);
    }
    // Passwords of an earlier version's file go to the secret store, and the
    // file is written again without them.
    if (legacyPasswords)
        saveMobileAccounts();
}

void DataEngineLists::loadBrokerFiles()
{
    TradeDataEngine* trade = TradeDataEngine::Instance();
    if (const auto array = readArray(kQSNameFile); array && !array->isEmpty()) {
        if (const auto name = textOf(array->at(0)))
            trade->entrustName = *name;
    }

    trade->MineQSArray = readArray(kMineQSFile);

    if (const auto array = readArray(kProtectorFile); array && array->size() == 2) {
        const std::optional<QString> minutes = textOf(array->at(0));
        const std::optional<QString> row = textOf(array->at(1));
        if (minutes && row && isDecimalField(*minutes) && isDecimalField(*row)) {
            PROTECTOR::setMinutes(minutes->toLatin1());
            PROTECTOR::setRow(row->toLatin1());
        } else {
            qCWarning(lcDataEngine) << "idle time-out file holds no decimal texts; defaults kept";
        }
    }

    if (const auto array = readArray(kQSCRCFile); array && array->size() == 1) {
        if (const auto crc = textOf(array->at(0)))
            trade->QSCRC = *crc;
    }

    std::optional<QList<QSList>> brokers;
    if (const auto array = readArray(kQSListFile); array && !array->isEmpty()) {
        brokers = BrokerListReader(*array).read();
        if (!brokers)
            qCWarning(lcDataEngine) << "QSList.stk announces more than it holds; ignored";
    }
    if (brokers) {
        trade->QSInformation = *brokers;
    } else {
        // Without the list its checksum would tell the server not to send it
        // again; forget it so that the next broker request brings the list.
        trade->QSCRC = QString();
    }
}

void DataEngineLists::saveMobileAccounts()
{
    QVariantList texts;
    for (const MobileAccountList& account : TradeDataEngine::Instance()->MobileAccountArray) {
        texts.append(nonNull(account.mobile));
        texts.append(QStringLiteral(""));  // the password lives in the secret store
        texts.append(nonNull(account.qsname));
        texts.append(nonNull(account.cxname));
        if (!account.password.isEmpty())
            keepCommPassword(account);
    }
    writePlist(kMobileAccountFile, texts);
}

QString DataEngineLists::mobileAccountSecretKey(const QString& qsname, const QString& mobile)
{
    // Percent-encoded parts, so that no broker name or number can make two
    // users share a key.
    return QStringLiteral("mobileaccount/") + QString::fromLatin1(QUrl::toPercentEncoding(qsname)) + u'/'
        + QString::fromLatin1(QUrl::toPercentEncoding(mobile));
}

void DataEngineLists::keepCommPassword(const MobileAccountList& account)
{
    const QString key = mobileAccountSecretKey(account.qsname, account.mobile);
    const QByteArray digest = passwordDigest(account.password);
    if (m_storedCommSecrets.value(key) == digest)
        return;
    SecretStore::writeSecret(kTradeSecretService, key, account.password, &self(), [this, key, digest](bool ok) {
        if (ok)
            m_storedCommSecrets.insert(key, digest);
        else
            qCInfo(lcDataEngine) << "communication password not kept: no secret store";
    });
}

void DataEngineLists::fetchCommPassword(const QString& qsname, const QString& mobile)
{
    const QString key = mobileAccountSecretKey(qsname, mobile);
    SecretStore::readSecret(kTradeSecretService, key, &self(),
                            [this, key, qsname, mobile](std::optional<QString> password) {
        if (!password || password->isEmpty())
            return;
        m_storedCommSecrets.insert(key, passwordDigest(*password));
        // The list may have been rebuilt meanwhile: fill whichever records
        // still belong to that broker and number and have no password yet.
        for (MobileAccountList& account : TradeDataEngine::Instance()->MobileAccountArray) {
            if (account.qsname == qsname && account.mobile == mobile && account.password.isEmpty())
                account.password = *password;
        }
    });
}

// --- the two stock lists -----------------------------------------------------------------

void DataEngineLists::addSelfSelStock(const QString& code)
{
    if (code.isNull())
        return;
    int result = 0;
    if (isExistKeyValue(code, &selfselstocklist) >= 0) {
        result = 2;
    } else if (selfselstocklist.size() >= kMaxSelfSelStocks) {
        result = 3;
    } else {
        selfselstocklist.prepend(code);
    }
    self().observer->fireSelfSelOperation(result);
}

void DataEngineLists::delSelfSelStock(const QString& code)
{
    const bool removed = delKeyValue(code, &selfselstocklist);
    self().observer->fireSelfSelOperation(removed ? 1 : 4);
}

void DataEngineLists::syncSelfStock()
{
    QStringList merged = selfselstocklist;
    for (const QString& code : std::as_const(selfselstocklisttmp)) {
        if (merged.size() > kMaxSelfSelStocks)
            break;
        // Checked against the merged list, so a code the server repeats is
        // taken once.
        if (!code.isNull() && !merged.contains(code))
            merged.append(code);
    }
    if (merged.size() > kMaxSelfSelStocks)
        merged.resize(kMaxSelfSelStocks);
    selfselstocklist = merged;
    const DataEngine& engine = self();
    requestSelStockByUserName(1, QString::fromUtf8(engine.reg_username), QString::fromUtf8(engine.reg_userpws));
}

void DataEngineLists::addHistoryStock(const QString& code)
{
    if (code.isEmpty())
        return;
    const int held = isExistKeyValue(code, &historystocklist);
    if (held >= 0)
        historystocklist.removeAt(held);
    else if (historystocklist.size() >= kMaxHistoryStocks)
        historystocklist.removeLast();
    historystocklist.prepend(code);
    // A file of an earlier version may have held a code twice.
    while (historystocklist.size() > kMaxHistoryStocks)
        historystocklist.removeLast();
}

void DataEngineLists::addHistoryStock(const char* code)
{
    if (code)
        addHistoryStock(QString::fromUtf8(code));
}

void DataEngineLists::delHistoryStock(const QString& code)
{
    delKeyValue(code, &historystocklist);
}

void DataEngineLists::delHistoryStock(const char* code)
{
    if (code)
        delHistoryStock(QString::fromUtf8(code));
}

void DataEngineLists::addKeyValue(const QString& value, QStringList* dataArray)
{
    if (!value.isNull() && dataArray)
        dataArray->append(value);
}

void DataEngineLists::insertKeyValue(const QString& value, QStringList* dataArray, int atIndex)
{
    if (value.isNull() || !dataArray)
        return;
    if (atIndex < 0 || atIndex > dataArray->size()) {
        qCWarning(lcDataEngine) << "insertKeyValue: index" << atIndex << "outside the list";
        return;
    }
    dataArray->insert(atIndex, value);
}

bool DataEngineLists::delKeyValue(const QString& value, QStringList* dataArray)
{
    if (value.isNull() || !dataArray)
        return false;
    return dataArray->removeAll(value) > 0;
}

int DataEngineLists::isExistKeyValue(const QString& value, const QStringList* dataArray)
{
    if (value.isNull() || !dataArray)
        return -1;
    return int(dataArray->indexOf(value));
}

void DataEngineLists::requestSelStockByUserName(int mode, const QString& username, const QString& userpwd)
{
    QByteArray body;
    WireWriter writer(&body);
    const bool upload = mode == 1;
    writer.WriteByte(upload ? 1 : 0);
    writer.WriteNSString(userpwd);
    writer.WriteNSString(username);
    if (upload) {
        const qsizetype n = std::min<qsizetype>(selfselstocklist.size(), kMaxSelfSelStocks);
        writer.WriteUnsignedShortNum(quint16(n));
        for (qsizetype i = 0; i < n; ++i)
            writer.WriteNSString(selfselstocklist.at(i));
    }
    sendPacket(kTypeSelStockByUserName, body, writer.ok(), mode);
}

// --- price alerts -----------------------------------------------------------------------

int DataEngineLists::isExistPriceAlertValue(const QString& code) const
{
    if (code.isNull())
        return -1;
    for (qsizetype i = 0; i < stockPriceAlertArray.size(); ++i) {
        if (stockPriceAlertArray.at(i).code == code)
            return int(i);
    }
    return -1;
}

int DataEngineLists::addStockPriceAlert(const QVariantMap& dic)
{
    const QVariant code = dic.value(QStringLiteral("stockCode"));
    if (!isText(code))
        return 4;
    // Held: the push service is asked to edit it (3001, sub-type 308); the
    // held alert stays as it is until the server's list comes back.
    if (isExistPriceAlertValue(code.toString()) >= 0) {
        self().sendPushCommData(kPushAlertModify, &dic);
        return 0;
    }
    self().sendPushCommData(kPushAlertAdd, &dic);
    const auto number = [&](const char* key, double missing) {
        const QVariant v = dic.value(QLatin1String(key));
        return isNumber(v) ? v.toDouble() : missing;
    };
    STKPriceAlertItem item;
    item.code = code.toString();
    const QVariant name = dic.value(QStringLiteral("stockName"));
    item.name = isText(name) ? name.toString() : QStringLiteral("");
    item.fHighPrice = float(number("priceHight", 0));
    item.fLowPrice = float(number("priceLow", 0));
    item.fZF = float(number("ZF", 0));
    item.fDF = float(number("DF", 0));
    item.fHS = float(number("HS", 0));
    item.showMine = int(number("Mine", 1));
    // The alert screens spell the validity key two ways.
    item.vailidPeriod = int(number("vailidPeriod", number("vaildPeriod", 0)) != 0);
    stockPriceAlertArray.prepend(item);
    return 0;
}
