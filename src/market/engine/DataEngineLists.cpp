// Saved stock lists, price alerts, the advertisement and the trading side's saved files; request 2912.
#include "market/engine/DataEngineLists.h"

#include "market/engine/DataEngine.h"
#include "market/engine/DataEngineRequests.h"
#include "platform/PlistStore.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "util/SavedFile.h"
#include "util/Util.h"
#include "util/WireCodec.h"
#include "market/engine/EngineFiles.h"

#include <QtCore/QSet>

using market::engine_detail::sendPacket;
using savedfile::isText;
using savedfile::nonNull;
using savedfile::textOf;

namespace {

// These names, odd spelling included, are how a later start finds what an earlier one wrote. A
// changed name would make loadCodeList miss the old file and hand out its default codes.
const QString kSelfSelFile = QStringLiteral("selfselfile.stk");
const QString kHistoryFile = QStringLiteral("Histroyfile.stk");
const QString kPriceAlertFile = QStringLiteral("stkPriceAlertData.plist");
const QString kSelectHost = QStringLiteral("selecthost.qnv");

constexpr quint16 kTypeSelStockByUserName = 2912;

// Numbers of the alert arrays; their flags may have been written as booleans.
bool isNumberOrFlag(const QVariant& v)
{
    return PlistStore::isNumber(v) || v.typeId() == QMetaType::Bool;
}

// A list of codes; nothing when an element is not a text.
std::optional<QStringList> codeList(const QVariantList& array, const QString& name)
{
    QStringList codes;
    codes.reserve(array.size());
    for (const QVariant& v : array) {
        // One wrong element rejects the whole array instead of being skipped, so a half-read list
        // never replaces the saved one. An empty array passes and gives an empty list, which keeps
        // a list the user has emptied apart from one that could not be read.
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
    // Stays unset both when the file gives no array and when codeList refuses its content; either
    // way the caller gets the two default codes.
    std::optional<QStringList> codes;
    if (const auto array = savedfile::readArray(name, lcDataEngine()))
        codes = codeList(*array, name);
    if (!codes)
        return {QStringLiteral("SH000001"), QStringLiteral("SZ399001")};
    // Cuts from the back, so the newest codes survive: with 120 codes in the file and a limit of
    // 100, the first 100 stay.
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
    // An unset host is written as an empty array, which loadSelectHost passes over because it
    // wants exactly one element. This way an earlier choice does not linger in the file.
    savedfile::write(kSelectHost, engine.SelectHostid.isNull() ? QVariantList() : QVariantList{engine.SelectHostid},
                     lcDataEngine());

    TradeDataEngine::Instance()->savedFiles().save();
}

void DataEngineLists::loadUserData()
{
    loadSelfSelStkData();
    loadHistoryData();
    loadStkPriceAlertData();
    loadADImageData();
    self().loadUserBaseInfoData();
    loadSelectHost();
    // QSName and ProName are read at this moment, so whatever fills them has to run before this
    // call.
    TradeDataEngine::Instance()->savedFiles().load(self().QSName, self().ProName);
}

void DataEngineLists::loadSelfSelStkData()
{
    selfselstocklist = loadCodeList(kSelfSelFile, kMaxSelfSelStocks);
}

void DataEngineLists::saveSelfSelStockData()
{
    // The list is written just below as it now stands, so a deferred write still waiting would
    // only repeat the work. The deferred save itself also ends up in this method.
    m_selfSelSave.cancel();
    savedfile::write(kSelfSelFile, toVariantList(selfselstocklist), lcDataEngine());
}

void DataEngineLists::loadHistoryData()
{
    historystocklist = loadCodeList(kHistoryFile, kMaxHistoryStocks);
}

void DataEngineLists::savHistoryData()
{
    // As with the self-selected list, the immediate write makes a waiting one needless.
    m_historySave.cancel();
    savedfile::write(kHistoryFile, toVariantList(historystocklist), lcDataEngine());
}

void DataEngineLists::loadStkPriceAlertData()
{
    const std::optional<QVariant> root = savedfile::read(kPriceAlertFile);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap dic = root->toMap();
    // The order here fixes the indices used below: 0 is the alert id, 1 the code, 2 the name and 3
    // to 9 the remaining numbers. Moving a key means changing the index in the type check and in
    // the item assignments as well.
    const QString keys[] = {kAlertIdKey, kAlertCodeKey, kAlertNameKey, kAlertHighKey, kAlertLowKey,
                            kAlertZFKey, kAlertValidKey, kAlertDFKey, kAlertHSKey, kAlertMineKey};
    QVariantList arrays[std::size(keys)];
    // -1 means that no array has been measured yet. Afterwards count is the shortest length seen,
    // which keeps every at(i) below in range: lengths 3, 3 and 2 give two alerts, and the surplus
    // entries are ignored.
    qsizetype count = -1;
    for (size_t k = 0; k < std::size(keys); ++k) {
        const QVariant v = dic.value(keys[k]);
        // An empty array is treated like a missing one, so a file saved without alerts leaves
        // stockPriceAlertArray as it is.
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
        // Indices 1 and 2 are left out because they are the texts checked just above.
        for (size_t k : {0, 3, 4, 5, 6, 7, 8, 9})
            ok = ok && isNumberOrFlag(arrays[k].at(i));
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
    // The field is assigned only after every row has passed, so each early return above leaves the
    // held alerts untouched.
    stockPriceAlertArray = alerts;
}

void DataEngineLists::saveStkPriceAlertData()
{
    // The old dictionary is read back first so that entries under keys other than the ten survive
    // the rewrite. If the root is missing or no dictionary, the file is built from an empty one.
    const std::optional<QVariant> root = savedfile::read(kPriceAlertFile);
    QVariantMap dic = root && root->typeId() == QMetaType::QVariantMap ? root->toMap() : QVariantMap();
    QVariantList ids, codes, names, highs, lows, zfs, valids, dfs, hss, mines;
    for (const STKPriceAlertItem& item : stockPriceAlertArray) {
        ids.append(item.alertID);
        codes.append(nonNull(item.code));
        names.append(nonNull(item.name));
        // Widening a float to double loses nothing; the loader narrows it again with toFloat.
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
    savedfile::write(kPriceAlertFile, dic, lcDataEngine());
}

void DataEngineLists::loadADImageData()
{
    const auto array = savedfile::readArray(enginefiles::kADFile, lcDataEngine());
    if (!array || array->isEmpty())
        return;
    // The id is taken on its own merits, while the image needs an array of exactly two elements
    // with bytes in the second. A one-element array therefore sets imageid and leaves login_image
    // alone.
    if (isNumberOrFlag(array->at(0)))
        imageid = array->at(0).toInt();
    if (array->size() == 2 && array->at(1).typeId() == QMetaType::QByteArray)
        login_image = array->at(1).toByteArray();
}

void DataEngineLists::loadSelectHost()
{
    const auto array = savedfile::readArray(kSelectHost, lcDataEngine());
    if (!array || array->size() != 1)
        return;
    const std::optional<QString> text = textOf(array->at(0));
    // Starts as false so that an element without text is refused by the same test as text that is
    // no number: "2" gives index 2, "abc" leaves ok false.
    bool ok = false;
    const int index = text ? text->toInt(&ok) : 0;
    if (!ok) {
        qCWarning(lcDataEngine) << "selecthost.qnv holds no server index; ignored";
        return;
    }
    // The text is kept rather than the number because saveUserData writes this same value back.
    self().SelectHostid = *text;
    // The connection checks the index against its management servers.
    NetDataComm::Instance()->setMangeServerIndex(index);
}

// --- the two stock lists -----------------------------------------------------------------

void DataEngineLists::addSelfSelStock(const QString& code)
{
    if (code.isNull())
        return;
    int result = 0;
    // Tested before the size, so adding a held code to a full list reports 2 and not 3.
    if (isExistKeyValue(code, &selfselstocklist) >= 0) {
        result = 2;
    } else if (selfselstocklist.size() >= kMaxSelfSelStocks) {
        result = 3;
    } else {
        selfselstocklist.prepend(code);
        selfSelListChanged();
    }
    // Fired after the list has changed, so observers that read selfselstocklist see the result.
    self().observer->fireSelfSelOperation(result);
}

void DataEngineLists::delSelfSelStock(const QString& code)
{
    const bool removed = delKeyValue(code, &selfselstocklist);
    if (removed)
        selfSelListChanged();
    self().observer->fireSelfSelOperation(removed ? 1 : 4);
}

void DataEngineLists::syncSelfStock()
{
    // Starting from a copy of the local list keeps its order and puts it ahead of the server's
    // codes when space runs out.
    QStringList merged = selfselstocklist;
    for (const QString& code : std::as_const(selfselstocklisttmp)) {
        // The loop may overshoot by one, which the resize below takes back. With 98 local codes
        // and 5 new ones, the list grows to 101, the loop stops, and the cut to 100 keeps the
        // first two new codes.
        if (merged.size() > kMaxSelfSelStocks)
            break;
        // Checked against the merged list, so a code the server repeats is
        // taken once.
        if (!code.isNull() && !merged.contains(code))
            merged.append(code);
    }
    if (merged.size() > kMaxSelfSelStocks)
        merged.resize(kMaxSelfSelStocks);
    // Must come before the request, because the upload takes its codes from selfselstocklist and
    // not from an argument.
    selfselstocklist = merged;
    selfSelListChanged();
    const DataEngine& engine = self();
    requestSelStockByUserName(1, QString::fromUtf8(engine.reg_username), QString::fromUtf8(engine.reg_userpws));
}

void DataEngineLists::addHistoryStock(const QString& code)
{
    if (code.isEmpty())
        return;
    // A held code is taken out and put back in front, so its move costs no other entry. A new code
    // arriving at 50 first drops the last one, giving 49 and then 50 again.
    const int held = isExistKeyValue(code, &historystocklist);
    if (held >= 0)
        historystocklist.removeAt(held);
    else if (historystocklist.size() >= kMaxHistoryStocks)
        historystocklist.removeLast();
    historystocklist.prepend(code);
    // A file of an earlier version may have held a code twice.
    while (historystocklist.size() > kMaxHistoryStocks)
        historystocklist.removeLast();
    m_historySave.changed();
}

void DataEngineLists::addHistoryStock(const char* code)
{
    if (code)
        addHistoryStock(QString::fromUtf8(code));
}

void DataEngineLists::delHistoryStock(const QString& code)
{
    if (delKeyValue(code, &historystocklist))
        m_historySave.changed();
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
    // An index equal to the size is allowed and appends: a list of three accepts 0 to 3.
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
    // The password goes before the user name, the reverse of the parameter order.
    writer.WriteNSString(userpwd);
    writer.WriteNSString(username);
    if (upload) {
        // The same n limits both the written count and the loop, so the count always matches the
        // codes that follow, even when the list in memory is longer than the limit.
        const qsizetype n = std::min<qsizetype>(selfselstocklist.size(), kMaxSelfSelStocks);
        writer.WriteUnsignedShortNum(quint16(n));
        for (qsizetype i = 0; i < n; ++i)
            writer.WriteNSString(selfselstocklist.at(i));
    }
    // The tag carries mode unchanged although the operation byte knows only two values: mode 2
    // sends operation 0 but is tagged 2.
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
    // The service gets the dictionary as the screen passed it; the defaults filled in below go
    // only into the local item.
    self().sendPushCommData(kPushAlertAdd, &dic);
    // A value that isNumberOrFlag refuses is replaced by the given default, just like an absent
    // key.
    const auto number = [&](const char* key, double missing) {
        const QVariant v = dic.value(QLatin1String(key));
        return isNumberOrFlag(v) ? v.toDouble() : missing;
    };
    // No alertID is assigned here. The validity ends up as 0 or 1 whatever number comes in: a
    // "vailidPeriod" of 5 is stored as 1, and "vaildPeriod" counts only when the first spelling
    // gives no number.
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
