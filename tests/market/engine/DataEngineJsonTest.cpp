/*
 * Checks how the engine turns finished JSON transfers into callbacks, how it builds, loads and
 * saves the stock-list and risk-tip configurations, and how the JSON helpers convert values. The
 * transfer tests register a pending request with the connection, call the engine's parser
 * callbacks directly and watch the recorder. The pending entry is removed on a later event pass,
 * so processEvents must run before its absence is checked. The configuration tests move between
 * three sources, memory, the saved file and the bundle, and pin down which one wins.
 */
#include "EngineTestSupport.h"

#include "platform/Bundle.h"
#include "util/JSONFormatFunc.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QThread>

#include <memory>
#include <thread>

using namespace qnvtest;

namespace {

QString savedConfigPath()
{
    return Documents::filePath(QStringLiteral("StockListConfigM.plist"));
}

// "vs" and "type" decide whether two entries match when saving; "tag" only shows which of them
// survived.
QVariantMap entry(int vs, int type, const QString& tag)
{
    return {{QStringLiteral("vs"), vs}, {QStringLiteral("type"), type}, {QStringLiteral("tag"), tag}};
}

} // namespace

class DataEngineJsonTest : public EngineFixture {
protected:
    // Stands for the object that asked. Callbacks must hand back this very pointer.
    QObject requester;

    void TearDown() override
    {
        // Removed after each test, or the next one would find a saved configuration where it
        // expects none.
        QFile::remove(savedConfigPath());
        EngineFixture::TearDown();
    }

    // A JSON request as the connection holds it while its transfer runs.
    std::shared_ptr<RequestData> pendingJsonRequest(int reqType, int dataType)
    {
        auto record = std::make_shared<RequestData>();
        record->reqId = reqType;
        record->object = &requester;
        record->expendParam = QStringLiteral("http://127.0.0.1/config.json");
        record->reqDataType = dataType;
        // The same transfer id for each record, which lets a test give two connections requests
        // that look alike.
        record->connObj = 4242;
        record->done = true;
        // Makes sure the engine, and with it the connection, exists before the request is
        // registered there.
        engine();
        NetDataComm::Instance()->addJSONRequestObserver(record);
        return record;
    }
};

// --- results through the delegate -------------------------------------------------------

TEST_F(DataEngineJsonTest, ConnectionDelegateIsTheEngine)
{
    // The cast gives the address of the engine's JSONParserOperation part, which may differ from
    // the address of the engine object itself.
    EXPECT_EQ(NetDataComm::Instance()->delegate, static_cast<JSONParserOperation*>(engine()));
}

TEST_F(DataEngineJsonTest, SuccessReachesObserversAndEndsTheRequest)
{
    const auto record = pendingJsonRequest(10000, 1);
    // Starts above zero so that the reset by a successful result can be seen.
    NetDataComm::Instance()->requestFailureCount = 3;
    const QVariantList document{QVariantMap{{QStringLiteral("header"), QVariantList{}}}};

    engine()->reqHttpDataParserSuccess(*record, document);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("HttpData(10000,1)")});
    EXPECT_EQ(recorder.lastObject, &requester);
    EXPECT_EQ(recorder.lastJson, QVariant(document));
    EXPECT_EQ(recorder.lastUrl, QStringLiteral("http://127.0.0.1/config.json"));
    EXPECT_TRUE(app.calls.contains(QStringLiteral("dismissNetworkAlert")));
    EXPECT_EQ(NetDataComm::Instance()->requestFailureCount, 0);

    // The pending entry goes on a later pass, not inside the callback.
    EXPECT_TRUE(pendingIds().contains(10000));
    processEvents();
    EXPECT_FALSE(pendingIds().contains(10000));
}

TEST_F(DataEngineJsonTest, RawBytesAndEmptyDocumentsAreResultsToo)
{
    const auto raw = pendingJsonRequest(10002, 2);
    // The bytes arrive as they were, with no parsing, although they hold valid JSON.
    engine()->reqHttpDataParserSuccess(*raw, QVariant(QByteArrayLiteral("{\"a\":1}")));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("HttpData(10002,2)")});
    EXPECT_EQ(recorder.lastJson.toByteArray(), QByteArrayLiteral("{\"a\":1}"));

    recorder.clear();
    const auto empty = pendingJsonRequest(10003, 1);
    // An empty dictionary counts as a result and not as a failure.
    engine()->reqHttpDataParserSuccess(*empty, QVariantMap());
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("HttpData(10003,1)")});
    processEvents();
    EXPECT_TRUE(pendingIds().isEmpty());
}

TEST_F(DataEngineJsonTest, ParseFailureBecomesAnError)
{
    const auto record = pendingJsonRequest(10001, 1);
    const QString text = QStringLiteral("-JSONValue failed. Error is: unterminated object at offset 7");
    engine()->reqHttpDataParserFailed(*record, text);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("HttpDataErr(10001,1)")});
    EXPECT_EQ(recorder.lastObject, &requester);
    EXPECT_EQ(recorder.lastUrl, QStringLiteral("http://127.0.0.1/config.json"));
    EXPECT_EQ(recorder.lastError.domain, QStringLiteral("NSOSStatusErrorDomain"));
    // A fixed code for parse failures, not the request id, which is 10001 here. The parser's own
    // message becomes the description.
    EXPECT_EQ(recorder.lastError.code, 10000);
    EXPECT_EQ(recorder.lastError.description, text);
    processEvents();
    EXPECT_FALSE(pendingIds().contains(10001));
}

TEST_F(DataEngineJsonTest, TransferFailureShowsTheTipOnlyWithoutNetwork)
{
    struct Case {
        bool networkUp;
        bool tipShown;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.networkUp);
        // The tip depends on this current state. The status of 3 set below is the same in both
        // cases and must not decide.
        Reachability::setOverride(c.networkUp ? Reachability::wifi() : Reachability::none());
        app.calls.clear();
        recorder.clear();
        const auto record = pendingJsonRequest(10004, 1);
        NetDataComm::Instance()->nNetWorkStatus = 3;  // the connection's last failure
        const JSONRequestError empty{QString::fromUtf16(kJSONErrorDomainConnection), kJSONErrorEmptyAnswer,
                                     QStringLiteral("the server sent no data")};
        engine()->reqHttpDataStringEncodingError(*record, empty);
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("HttpDataErr(10004,1)")});
        EXPECT_EQ(recorder.lastError.code, kJSONErrorEmptyAnswer);
        EXPECT_EQ(recorder.lastError.domain, QString::fromUtf16(kJSONErrorDomainConnection));
        bool shown = false;
        // Compares only the start of the call's name, so whatever follows it in the record does
        // not matter.
        for (const QString& call : app.calls)
            shown = shown || call.startsWith(QStringLiteral("showNetworkAlert"));
        EXPECT_EQ(shown, c.tipShown);
        processEvents();
        EXPECT_FALSE(pendingIds().contains(10004));
    }
}

TEST_F(DataEngineJsonTest, ResultFromAnotherThreadIsBroadcastOnTheMainThread)
{
    const auto record = pendingJsonRequest(10005, 1);
    DataEngine* e = engine();
    QThread* seenOn = nullptr;
    recorder.onCall = [&](const QString&) { seenOn = QThread::currentThread(); };
    // The worker takes its variables by reference, so it is joined before they can go out of
    // scope.
    std::thread worker([&] { e->reqHttpDataParserSuccess(*record, QVariantMap{{QStringLiteral("k"), 1}}); });
    worker.join();
    // The worker has finished, yet nothing has been broadcast: the result waits until the main
    // thread handles its events.
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        processEvents();
        return !recorder.calls.isEmpty();
    }));
    EXPECT_EQ(seenOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(waitUntil([&] {
        processEvents();
        return !pendingIds().contains(10005);
    }));
}

TEST_F(DataEngineJsonTest, ClearForAConnectionThatWentAwayTouchesNoNewOne)
{
    const auto record = pendingJsonRequest(10006, 1);
    // Leaves a removal waiting for the next event pass. No events may run before the reset, or
    // there would be nothing left over to test.
    engine()->reqHttpDataParserSuccess(*record, QVariantMap());
    DataEngine::resetInstance();  // takes the connection with it
    // The same requester and transfer id in the next connection.
    pendingJsonRequest(10006, 1);
    processEvents();
    // The waiting removal belongs to the old connection. If it looked only at requester and id, it
    // would delete this new entry.
    EXPECT_TRUE(pendingIds().contains(10006));
}

// --- stock-list configuration ---------------------------------------------------------------

TEST_F(DataEngineJsonTest, ConfigurationDocumentTakesHeaderAndFirstDataEntry)
{
    DataEngine* e = engine();
    // No value means never loaded, which differs from the empty dictionary that an empty document
    // leaves behind.
    EXPECT_FALSE(e->stocklistConfigDic.has_value());
    const QVariantMap header{{QStringLiteral("ver"), 3}};
    const QVariantMap data{{QStringLiteral("hs_0"), QVariantList{entry(1, 0, QStringLiteral("a"))}},
                           {QStringLiteral("hs_1"), QStringLiteral("x")}};
    // The result is the first element of the "data" list with the first element of "header" added
    // under that key. Later elements and other top-level keys are dropped.
    e->parseStockListConfigJSonData(QVariantMap{
        {QStringLiteral("header"), QVariantList{header, QStringLiteral("ignored")}},
        {QStringLiteral("data"), QVariantList{data, QVariantMap{{QStringLiteral("no"), 1}}}},
        {QStringLiteral("other"), 1},
    });
    ASSERT_TRUE(e->stocklistConfigDic.has_value());
    QVariantMap expected = data;
    expected.insert(QStringLiteral("header"), header);
    EXPECT_EQ(*e->stocklistConfigDic, expected);

    // Not a dictionary: ignored. Empty lists: the configuration is emptied.
    e->parseStockListConfigJSonData(QVariantList{QVariantMap{}});
    EXPECT_EQ(*e->stocklistConfigDic, expected);
    e->parseStockListConfigJSonData(
        QVariantMap{{QStringLiteral("header"), QVariantList{}}, {QStringLiteral("data"), QVariantList{}}});
    // The value is present but empty: a dictionary with empty lists replaces the old
    // configuration, while a document of the wrong type leaves it alone.
    EXPECT_TRUE(e->stocklistConfigDic->isEmpty());
}

TEST_F(DataEngineJsonTest, ConfigurationFallsBackToTheFileThenTheBundle)
{
    DataEngine* e = engine();
    const QVariantMap bundle = DataEngine::bundleStockListConfig();
    // The later merge tests compare against these two keys of the bundle, so the bundle must have
    // them.
    ASSERT_TRUE(bundle.contains(QStringLiteral("ggqq_0")));
    ASSERT_TRUE(bundle.contains(QStringLiteral("ggqq_1")));

    // Nothing in memory or the file: the bundle's, kept in memory.
    EXPECT_EQ(e->getStockListConfigFromFile(), bundle);
    EXPECT_EQ(e->stocklistConfigDic.value_or(QVariantMap()), bundle);

    // The file, when memory is empty; it does not become the memory.
    const QVariantMap saved{{QStringLiteral("hs_0"), 1}};
    ASSERT_TRUE(PlistStore::writeFile(savedConfigPath(), saved, true));
    // An empty dictionary must count as nothing in memory, just as no value did above.
    e->stocklistConfigDic = QVariantMap();
    EXPECT_EQ(e->getStockListConfigFromFile(), saved);
    // Unlike the bundle's, the file's content is not kept, so a further call reads the file again.
    EXPECT_TRUE(e->stocklistConfigDic->isEmpty());

    // Memory first.
    e->stocklistConfigDic = QVariantMap{{QStringLiteral("m"), 2}};
    EXPECT_EQ(e->getStockListConfigFromFile(), (QVariantMap{{QStringLiteral("m"), 2}}));
}

TEST_F(DataEngineJsonTest, SavingMergesSavedEntriesByVersionAndType)
{
    DataEngine* e = engine();
    const QVariantMap bundle = DataEngine::bundleStockListConfig();
    // The file: a user's entries, one with "vs" as text, plus a key of its own.
    const QVariantMap saved{
        {QStringLiteral("hs_0"), QVariantList{QVariantMap{{QStringLiteral("vs"), QStringLiteral("1")},
                                                          {QStringLiteral("type"), 0},
                                                          {QStringLiteral("tag"), QStringLiteral("mine")}},
                                              entry(9, 9, QStringLiteral("orphan"))}},
        {QStringLiteral("fileOnly"), QStringLiteral("kept")},
        {QStringLiteral("ggqq_0"), QStringLiteral("stale")},
    };
    ASSERT_TRUE(PlistStore::writeFile(savedConfigPath(), saved, true));
    e->parseStockListConfigJSonData(QVariantMap{
        {QStringLiteral("data"),
         QVariantList{QVariantMap{
             {QStringLiteral("hs_0"), QVariantList{entry(1, 0, QStringLiteral("new")), entry(1, 0, QStringLiteral("twin")),
                                                   entry(2, 0, QStringLiteral("other"))}},
             {QStringLiteral("ggqq_1"), QStringLiteral("from the server")},
         }}},
    });
    // Entries are matched by "vs" and "type", and text "1" equals the number 1. "mine" takes the
    // place of "new" and is then used up, so "twin" stays although it has the same pair. "other"
    // has no match and stays, and "orphan" is dropped because the new list has no such entry.
    e->saveStockListConfigToFile();

    const QVariantMap file = PlistStore::readFile(savedConfigPath()).value_or(QVariant()).toMap();
    const QVariantList hs = file.value(QStringLiteral("hs_0")).toList();
    ASSERT_EQ(hs.size(), 3);
    EXPECT_EQ(hs[0].toMap().value(QStringLiteral("tag")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(hs[1].toMap().value(QStringLiteral("tag")).toString(), QStringLiteral("twin")) << "only the first match";
    EXPECT_EQ(hs[2].toMap().value(QStringLiteral("tag")).toString(), QStringLiteral("other"));
    EXPECT_EQ(file.value(QStringLiteral("fileOnly")).toString(), QStringLiteral("kept"));
    // For both ggqq keys the bundle wins, over the stale value in the file as well as over the one
    // the document brought.
    EXPECT_EQ(file.value(QStringLiteral("ggqq_0")), bundle.value(QStringLiteral("ggqq_0")));
    EXPECT_EQ(file.value(QStringLiteral("ggqq_1")), bundle.value(QStringLiteral("ggqq_1")));
    EXPECT_EQ(e->stocklistConfigDic->value(QStringLiteral("hs_0")).toList(), hs) << "memory holds the merge too";
}

TEST_F(DataEngineJsonTest, SavingAnEmptyConfigurationKeepsTheFilesEntries)
{
    DataEngine* e = engine();
    const QVariantMap bundle = DataEngine::bundleStockListConfig();
    ASSERT_TRUE(PlistStore::writeFile(savedConfigPath(),
                                      QVariantMap{{QStringLiteral("hs_0"), QVariantList{entry(1, 0, QStringLiteral("a"))}},
                                                  {QStringLiteral("ggqq_1"), 5}},
                                      true));
    e->parseStockListConfigJSonData(QVariantMap{{QStringLiteral("data"), QVariantList{}}});
    EXPECT_TRUE(e->stocklistConfigDic->isEmpty());
    e->saveStockListConfigToFile();
    const QVariantMap file = PlistStore::readFile(savedConfigPath()).value_or(QVariant()).toMap();
    // Memory has no hs_0 list to merge into, so the file's list is kept as it is.
    EXPECT_EQ(file.value(QStringLiteral("hs_0")).toList().size(), 1);
    EXPECT_EQ(file.value(QStringLiteral("ggqq_0")), bundle.value(QStringLiteral("ggqq_0")));
    EXPECT_EQ(file.value(QStringLiteral("ggqq_1")), bundle.value(QStringLiteral("ggqq_1")));
}

TEST_F(DataEngineJsonTest, RiskTipsTakeTheDataDictionary)
{
    DataEngine* e = engine();
    EXPECT_FALSE(e->HKRiskTipsConfigDic.has_value());
    // Here "data" is the dictionary itself, not a list whose first element counts as in the
    // stock-list document.
    e->parseHKRiskTipsConfigJSonData(QVariantMap{
        {QStringLiteral("data"), QVariantMap{{QStringLiteral("fxts"), QStringLiteral("港股通风险提示")}}},
        {QStringLiteral("header"), 1}});
    EXPECT_EQ(*e->HKRiskTipsConfigDic, (QVariantMap{{QStringLiteral("fxts"), QStringLiteral("港股通风险提示")}}));

    e->parseHKRiskTipsConfigJSonData(QStringLiteral("not a dictionary"));
    // A document that is no dictionary changes nothing, so the one earlier entry remains.
    EXPECT_EQ(e->HKRiskTipsConfigDic->size(), 1);
    e->parseHKRiskTipsConfigJSonData(QVariantMap{{QStringLiteral("data"), QVariantList{}}});
    // A dictionary whose "data" has the wrong type does empty the stored tips.
    EXPECT_TRUE(e->HKRiskTipsConfigDic->isEmpty());
}

// --- typed getters ---------------------------------------------------------------------------

TEST(JSONFormatFuncTest, TextsOfValues)
{
    // Goes through Qt's own parser so that the getters meet the variant types real documents
    // produce, such as a number beyond 32 bits.
    const QVariantMap parsed = QJsonDocument::fromJson(
        R"({"s":"文本","i":12,"d":1.5,"big":12345678901234,"neg":-3,"t":true,"n":null,"l":[1],"m":{"a":1}})")
                                   .toVariant()
                                   .toMap();
    struct Case {
        const char* key;
        const char* text;
    };
    // True becomes "1". Null, lists, dictionaries and missing keys all give an empty text.
    const Case cases[] = {{"s", "文本"}, {"i", "12"}, {"d", "1.5"}, {"big", "12345678901234"}, {"neg", "-3"},
                          {"t", "1"},    {"n", ""},   {"l", ""},    {"m", ""},                   {"missing", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString text = JSONFormatFunc::strValueForKey(QString::fromUtf8(c.key), parsed);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // The text is empty at worst, never a null QString.
        EXPECT_FALSE(text.isNull());
    }
    // As a double the sum is 0.30000000000000004; the text must not show that tail.
    EXPECT_EQ(JSONFormatFunc::formatJsonValue(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST(JSONFormatFuncTest, NumbersAndDictionaries)
{
    const QVariantMap dict{
        {QStringLiteral("num"), 7},          {QStringLiteral("text"), QStringLiteral("12")},
        {QStringLiteral("real"), QStringLiteral("-1.25")}, {QStringLiteral("exp"), QStringLiteral("2e3")},
        {QStringLiteral("word"), QStringLiteral("12abc")}, {QStringLiteral("empty"), QString()},
        {QStringLiteral("grouped"), QStringLiteral("1,000")}, {QStringLiteral("inf"), QStringLiteral("inf")},
        {QStringLiteral("null"), QVariant::fromValue(nullptr)}, {QStringLiteral("map"), QVariantMap{{QStringLiteral("a"), 1}}},
    };
    // A value that is already a number comes back as it is, while texts are converted.
    EXPECT_EQ(JSONFormatFunc::numberValueForKey(QStringLiteral("num"), dict), QVariant(7));
    EXPECT_EQ(JSONFormatFunc::numberValueForKey(QStringLiteral("text"), dict).toLongLong(), 12);
    EXPECT_DOUBLE_EQ(JSONFormatFunc::numberValueForKey(QStringLiteral("real"), dict).toDouble(), -1.25);
    EXPECT_DOUBLE_EQ(JSONFormatFunc::numberValueForKey(QStringLiteral("exp"), dict).toDouble(), 2000);
    // The whole text has to be a finite number: "12abc" is not read as 12 and "1,000" not as 1000.
    // An invalid QVariant lets callers tell this from a real 0.
    for (const char* key : {"word", "empty", "grouped", "inf", "null", "map", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(JSONFormatFunc::numberValueForKey(QString::fromUtf8(key), dict).isValid());
    }
    EXPECT_EQ(JSONFormatFunc::dictionaryValueForKey(QStringLiteral("map"), dict),
              std::optional<QVariantMap>(QVariantMap{{QStringLiteral("a"), 1}}));
    // A value of another type gives no dictionary, the same as a missing key, instead of an empty
    // one.
    EXPECT_FALSE(JSONFormatFunc::dictionaryValueForKey(QStringLiteral("num"), dict).has_value());
    EXPECT_FALSE(JSONFormatFunc::dictionaryValueForKey(QStringLiteral("missing"), dict).has_value());
}
