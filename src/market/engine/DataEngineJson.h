#pragma once
// DataEngine, HTTP JSON documents: the stock-list configuration and the HK risk tips.
// A packet family of DataEngine: its fields and operations are DataEngine's own
// (engine->member); self() reaches the rest of the engine.
//
// The engine is the market connection's JSON delegate through this family:
// every result of NetDataComm::requestJSONData comes back here and goes out
// to every observer (responseHttpData / responseHttpDataErr; each observer
// picks the answers whose requester is itself). After each result the
// request leaves the connection's pending list on a later pass of the main
// loop, so its 60-second expiry never fires.
//
// Documents:
//   StockListConfigM.plist (documents folder) the saved stock-list configuration
//   StockListConfig.plist  (bundle resources) the built-in one; holds at
//                          least "ggqq_0" and "ggqq_1"
//
// Main thread only; a result delivered on another thread is moved to the
// main thread first.

#include "market/net/JSONParserOperation.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

class DataEngine;

// The error a JSON answer that could not be read is reported with:
// description holds the reader's message.
inline constexpr char16_t kJSONErrorDomainParser[] = u"NSOSStatusErrorDomain";
inline constexpr int kJSONErrorParseFailed = 10000;

class DataEngineJson : public JSONParserOperation {
public:
    // Request types of the two documents the home screen asks for.
    static constexpr int kStockListConfigReqType = 10000;
    static constexpr int kHKRiskTipsReqType = 10001;

    // --- JSONParserOperation ---------------------------------------------------------
    // Dismisses the network alert, resets the connection's failure count and
    // broadcasts fireReqHttpData(object, jsonData, reqId, reqDataType, url).
    void reqHttpDataParserSuccess(const RequestData& request, const QVariant& jsonData) override;
    // Broadcasts fireReqHttpDataErr with an error of kJSONErrorDomainParser,
    // code kJSONErrorParseFailed and the reader's message.
    void reqHttpDataParserFailed(const RequestData& request, const QString& error) override;
    // Shows the connection's network tip when the network is down, then
    // broadcasts fireReqHttpDataErr with the given error.
    void reqHttpDataStringEncodingError(const RequestData& request, const JSONRequestError& error) override;

    // --- stock-list configuration ---------------------------------------------------------
    // A configuration document (a dictionary; anything else is ignored):
    // stocklistConfigDic is emptied, then takes the first element of a
    // non-empty "header" list under "header" and every key/value of the
    // first element of a non-empty "data" list.
    void parseStockListConfigJSonData(const QVariant& json);
    // stocklistConfigDic when it has entries; else StockListConfigM.plist
    // when that has entries; else the bundle configuration, which becomes
    // stocklistConfigDic.
    QVariantMap getStockListConfigFromFile();
    // Merges stocklistConfigDic into StockListConfigM.plist: "ggqq_0" and
    // "ggqq_1" come from the bundle; in each list both sides hold, the entry
    // the file had replaces the first new entry with the same integer "vs"
    // and "type" (saved entries without a match are dropped with the old
    // list, in memory too); keys only the file has stay. Written atomically.
    void saveStockListConfigToFile();
    // The bundle configuration (empty when the resource is missing).
    static QVariantMap bundleStockListConfig();

    // --- HK risk tips ------------------------------------------------------------------------
    // A risk-tip document (a dictionary; anything else is ignored):
    // HKRiskTipsConfigDic is emptied and takes the pairs of its "data"
    // dictionary ("fxts": the risk text for HK connect trading).
    void parseHKRiskTipsConfigJSonData(const QVariant& json);

    // --- fields ------------------------------------------------------------------------------
    // None until the first document or load.
    std::optional<QVariantMap> stocklistConfigDic;
    std::optional<QVariantMap> HKRiskTipsConfigDic;
    // Kept for the screens, which fill and read them; the engine does not.
    QVariantMap stockListConfigDic;
    QVariantList expectedlist;

protected:
    DataEngine& self();
    const DataEngine& self() const;

private:
    // Runs fn on the main thread: at once when called there, else queued.
    void onMainThread(std::function<void()> fn);
    // Asks the connection, on a later pass of the main loop, to drop the
    // request's pending entry.
    static void clearRequestLater(const RequestData& request);
};
