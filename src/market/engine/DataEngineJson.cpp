// HTTP JSON results, the stock-list configuration and the HK risk tips.
#include "market/engine/DataEngineJson.h"

#include "market/engine/DataEngine.h"
#include "market/net/IMarketApplication.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/RunLoop.h"
#include "util/Util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace {

// Takes the outcome of JSON requests and passes it to the engine's observers, and keeps two
// documents parsed from JSON. Success, parse failure and request error follow one path: move to
// the main thread, broadcast, then schedule removal of the pending request. The stock-list
// configuration has three sources, tried in the order memory, saved file, bundle; saving merges
// memory with the file and updates both. Parsers build a new map aside and swap it in whole, so a
// document of the wrong shape leaves the previous one in place.
const QString kSavedConfigFile = QStringLiteral("StockListConfigM.plist");
const QString kBundleConfigName = QStringLiteral("StockListConfig");
const QString kHeaderKey = QStringLiteral("header");
const QString kDataKey = QStringLiteral("data");
// Keys whose value always comes from the bundle configuration.
const QString kBundleOnlyKeys[] = {QStringLiteral("ggqq_0"), QStringLiteral("ggqq_1")};

bool isMap(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantMap;
}

bool isList(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList;
}

// The integer a configuration value stands for: numbers truncated, texts by
// their leading integer ("12", "12abc" -> 12), anything else 0.
int intValueOf(const QVariant& v)
{
    // Scans an optional sign and then ASCII digits, so " -7x" is trimmed, cut to "-7" and gives
    // -7. With no digits, or a number too large for int, toInt fails and the result is 0.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        qsizetype end = 0;
        if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
            ++end;
        while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
            ++end;
        return text.left(end).toInt();
    }
    if (PlistStore::isNumber(v) || v.typeId() == QMetaType::Bool)
        return int(v.toDouble());
    return 0;
}

QVariantMap readDictionary(const QString& path)
{
    if (path.isEmpty())
        return {};
    // No value and a root that is not a dictionary both end as an empty map, which callers treat
    // as "nothing stored".
    const std::optional<QVariant> root = PlistStore::readFile(path);
    return root && isMap(*root) ? root->toMap() : QVariantMap();
}

// The new list with each saved entry put in place of the first new entry
// of the same "vs" and "type".
QVariantList mergeSavedEntries(const QVariantList& saved, QVariantList fresh)
{
    const QString vs = QStringLiteral("vs");
    const QString type = QStringLiteral("type");
    // A missing "vs" or "type" counts as 0, and the text "12" equals the number 12. The whole
    // entry is replaced, not single fields. If two saved entries share a key, both hit the same
    // first candidate and the later one wins; a second new entry with that key stays as it came.
    for (const QVariant& entry : saved) {
        if (!isMap(entry))
            continue;
        const QVariantMap kept = entry.toMap();
        for (QVariant& candidate : fresh) {
            if (!isMap(candidate))
                continue;
            const QVariantMap now = candidate.toMap();
            if (intValueOf(now.value(vs)) == intValueOf(kept.value(vs))
                && intValueOf(now.value(type)) == intValueOf(kept.value(type))) {
                candidate = kept;
                break;
            }
        }
    }
    return fresh;
}

} // namespace

// --- JSON results ------------------------------------------------------------------------

void DataEngineJson::onMainThread(std::function<void()> fn)
{
    // Without an application object there is no main thread to compare with, so the function runs
    // in place.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        fn();
    else
        runOnMain(std::move(fn), &self());
}

void DataEngineJson::clearRequestLater(const RequestData& request)
{
    NetDataComm* comm = NetDataComm::existingInstance();
    if (!comm)
        return;
    // A copy: the connection's record may be gone by the time this runs.
    runOnMain([request] {
        // The connection is looked up again instead of being captured, because it may no longer
        // exist when this runs.
        if (NetDataComm* c = NetDataComm::existingInstance())
            c->clearJSONRequestObserverWithObj(request);
    }, comm);
}

void DataEngineJson::reqHttpDataParserSuccess(const RequestData& request, const QVariant& jsonData)
{
    // The lambda holds copies, since a queued call runs after the caller's references may have
    // ended.
    onMainThread([this, request, jsonData] {
        NetDataComm* comm = NetDataComm::Instance();
        if (IMarketApplication* app = marketApplication())
            app->dismissNetworkAlert();
        // Reset before the broadcast, so observers already run with a count of zero.
        comm->requestFailureCount = 0;
        self().observer->fireReqHttpData(request.object.data(), jsonData, request.reqId, request.reqDataType,
                                         request.expendParam);
        clearRequestLater(request);
    });
}

void DataEngineJson::reqHttpDataParserFailed(const RequestData& request, const QString& error)
{
    onMainThread([this, request, error] {
        qCWarning(lcDataEngine) << "JSON request" << request.reqId << "answered with text that is not JSON";
        const JSONRequestError failure{QString::fromUtf16(kJSONErrorDomainParser), kJSONErrorParseFailed, error};
        self().observer->fireReqHttpDataErr(request.object.data(), request.reqId, request.expendParam, failure,
                                            request.reqDataType);
        clearRequestLater(request);
    });
}

void DataEngineJson::reqHttpDataStringEncodingError(const RequestData& request, const JSONRequestError& error)
{
    onMainThread([this, request, error] {
        NetDataComm* comm = NetDataComm::Instance();
        if (!comm->checkNetworkStatus())
            comm->showNetWorkTip();
        self().observer->fireReqHttpDataErr(request.object.data(), request.reqId, request.expendParam, error,
                                            request.reqDataType);
        clearRequestLater(request);
    });
}

// --- stock-list configuration ----------------------------------------------------------------

void DataEngineJson::parseStockListConfigJSonData(const QVariant& json)
{
    if (!isMap(json))
        return;
    const QVariantMap document = json.toMap();
    QVariantMap config;
    const QVariant header = document.value(kHeaderKey);
    if (isList(header) && !header.toList().isEmpty())
        config.insert(kHeaderKey, header.toList().constFirst());
    const QVariant data = document.value(kDataKey);
    if (isList(data) && !data.toList().isEmpty()) {
        // A first element that is not a dictionary converts to an empty map and adds nothing.
        // These pairs go in after the header, so a "header" key among them would replace it.
        const QVariantMap entries = data.toList().constFirst().toMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            config.insert(it.key(), it.value());
    }
    stocklistConfigDic = std::move(config);
}

QVariantMap DataEngineJson::bundleStockListConfig()
{
    return readDictionary(Bundle::mainBundle().pathForResource(kBundleConfigName, QStringLiteral("plist")));
}

QVariantMap DataEngineJson::getStockListConfigFromFile()
{
    if (stocklistConfigDic && !stocklistConfigDic->isEmpty())
        return *stocklistConfigDic;
    // The saved file is returned without being kept in memory, so later calls read it again until
    // a document is parsed.
    QVariantMap saved = readDictionary(Util::getFilePath(kSavedConfigFile));
    if (!saved.isEmpty())
        return saved;
    // Unlike the saved file, the bundle copy is kept. If it is empty, the next call fails the
    // first test and tries the file again.
    stocklistConfigDic = bundleStockListConfig();
    return *stocklistConfigDic;
}

void DataEngineJson::saveStockListConfigToFile()
{
    const QString path = Util::getFilePath(kSavedConfigFile);
    if (path.isEmpty())
        return;
    // Starting from the file's content is what preserves keys that memory lacks. With no
    // configuration in memory, the same content is written back.
    QVariantMap saved = readDictionary(path);
    if (stocklistConfigDic) {
        // Must come before the merge loop, which copies to the file only the keys present in
        // memory at that time.
        const QVariantMap bundle = bundleStockListConfig();
        for (const QString& key : kBundleOnlyKeys) {
            if (bundle.contains(key))
                stocklistConfigDic->insert(key, bundle.value(key));
            else
                stocklistConfigDic->remove(key);
        }
        // The saved entries replace the new ones in memory too, so the list
        // screens see what the file will hold.
        for (auto it = stocklistConfigDic->begin(); it != stocklistConfigDic->end(); ++it) {
            // A key the file lacks gives an invalid value, which is no list, so the new value is
            // taken unchanged. With saved entries (vs 1, type 2) and new ones (1, 2) and (3, 2),
            // the first is replaced by the saved one and the second stays.
            const QVariant old = saved.value(it.key());
            if (isList(old) && isList(it.value()))
                it.value() = mergeSavedEntries(old.toList(), it.value().toList());
            saved.insert(it.key(), it.value());
        }
    }
    // A failed write is only logged; the merged lists remain in memory.
    if (!PlistStore::writeFile(path, saved, true))
        qCWarning(lcDataEngine).noquote() << kSavedConfigFile << "could not be written";
}

// --- HK risk tips ---------------------------------------------------------------------------------

void DataEngineJson::parseHKRiskTipsConfigJSonData(const QVariant& json)
{
    if (!isMap(json))
        return;
    QVariantMap tips;
    // A dictionary without a usable "data" still replaces the earlier tips, with an empty map.
    const QVariant data = json.toMap().value(kDataKey);
    if (isMap(data))
        tips = data.toMap();
    HKRiskTipsConfigDic = std::move(tips);
}
