#pragma once
// Doubles, packet builders and a fixture shared by the market engine's tests.
//
//   class MyTest : public qnvtest::EngineFixture {};
//   TEST_F(MyTest, IndexAnswerReachesObservers) {
//       feed(answer(2207, body([](WireWriter& w) { w.WriteShortNum(1); ... })));
//       EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Index")});
//   }
//
// The fixture gives every test a fresh engine and connection and an empty
// documents folder; the engine is created on the first engine() call, so a
// test may write files first. The recorder is attached to the engine's
// observer list when the engine is created.

#include "market/engine/DataEngine.h"
#include "market/engine/DataEngineObserver.h"
#include "market/net/IMarketApplication.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Documents.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "trade/core/TradeDataEngine.h"
#include "util/WireCodec.h"

#include "QueuedPackets.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace qnvtest {

// --- a recording observer ---------------------------------------------------------

// Records every callback as "Name" or "Name(arg,arg)", the name being the
// callback's without "response" (responseServerList(3) -> "ServerList(3)",
// responseUpdate -> "Update(<timer address>)"). onCall runs after each record
// (tests use it to detach or attach from inside a broadcast).
class RecordingObserver : public DataEngineOberverInterface {
public:
    explicit RecordingObserver(QString name = QString(), bool view = false)
        : m_name(std::move(name)), m_view(view) {}

    QStringList calls;
    std::function<void(const QString& call)> onCall;

    const QString& name() const { return m_name; }
    bool isViewBase() const override { return m_view; }
    int count(const QString& call) const { return int(calls.count(call)); }
    // Calls whose name (before any "(") is the given one.
    int countNamed(const QString& name) const
    {
        int n = 0;
        for (const QString& c : calls)
            n += c == name || c.startsWith(name + u'(');
        return n;
    }
    void clear() { calls.clear(); }

    void responseServerList(int kind) override { rec(u"ServerList", {kind}); }
    void responseKeyQuery() override { rec(u"KeyQuery"); }
    void responsePlaneList() override { rec(u"PlaneList"); }
    void responsePlaneStockList() override { rec(u"PlaneStockList"); }
    void responseOpenFundStockList() override { rec(u"OpenFundStockList"); }
    void responseOpenFundMemList() override { rec(u"OpenFundMemList"); }
    void responseRealTime() override { rec(u"RealTime"); }
    void responseMinute(int value) override { rec(u"Minute", {value}); }
    void responseKline() override { rec(u"Kline"); }
    void responseBuySell() override { rec(u"BuySell"); }
    void responseUpDown() override { rec(u"UpDown"); }
    void responseIndex() override { rec(u"Index"); }
    void responseOpenFundInfo() override { rec(u"OpenFundInfo"); }
    void responseOpenFundTrend() override { rec(u"OpenFundTrend"); }
    void responseOpenFundHolderStock() override { rec(u"OpenFundHolderStock"); }
    void responseOpenFundShares() override { rec(u"OpenFundShares"); }
    void responseOpenFundStruct() override { rec(u"OpenFundStruct"); }
    void responseOpenFundDetail() override { rec(u"OpenFundDetail"); }
    void responseRMBRate() override { rec(u"RMBRate"); }
    void responseStockRelInfo(int kind) override { rec(u"StockRelInfo", {kind}); }
    void responseStockRelInfoList(int kind) override { rec(u"StockRelInfoList", {kind}); }
    void responseNewsList() override { rec(u"NewsList"); }
    void responseNewsClassEx() override { rec(u"NewsClassEx"); }
    void responseNewsCentent() override { rec(u"NewsCentent"); }
    void responsePopMsg() override { rec(u"PopMsg"); }
    void responseImageAd() override { rec(u"ImageAd"); }
    void responseUserReg(int regresult) override { rec(u"UserReg", {regresult}); }
    void responseValidReg(int valid) override { rec(u"ValidReg", {valid}); }
    void responsePcUserLogiin() override { rec(u"PcUserLogiin"); }
    void responseMobilePhone() override { rec(u"MobilePhone"); }
    void responseDelegateQueue() override { rec(u"DelegateQueue"); }
    void responseLevel2DDX() override { rec(u"Level2DDX"); }
    void responseLevel2DDY() override { rec(u"Level2DDY"); }
    void responseLevel2DDZ() override { rec(u"Level2DDZ"); }
    void responseLevel2Scatter() override { rec(u"Level2Scatter"); }
    void responseLevel2MinDDX() override { rec(u"Level2MinDDX"); }
    void responseLevel2MinDiffer() override { rec(u"Level2MinDiffer"); }
    void responseLevel2BuySellVol() override { rec(u"Level2BuySellVol"); }
    void responseNewMobileLogin() override { rec(u"NewMobileLogin"); }
    void responseStockScatter() override { rec(u"StockScatter"); }
    void responseCapitalLine() override { rec(u"CapitalLine"); }
    void responseIndexGX() override { rec(u"IndexGX"); }
    void responseCapitalInfo() override { rec(u"CapitalInfo"); }
    void responseLevel2BuySellInfo() override { rec(u"Level2BuySellInfo"); }
    void responseSelfSelOperation(int result) override { rec(u"SelfSelOperation", {result}); }
    void responseUpdate(Timer& timer) override
    {
        lastTimer = &timer;
        rec(u"Update");
    }
    void responseSendBegin() override { rec(u"SendBegin"); }
    void responseEndBegin() override { rec(u"EndBegin"); }
    void responseSwitchMin() override { rec(u"SwitchMin"); }
    void responseIndexBigInfo() override { rec(u"IndexBigInfo"); }
    void responseNoData() override { rec(u"NoData"); }
    void responseHomePage() override { rec(u"HomePage"); }
    void responseUserLevel() override { rec(u"UserLevel"); }
    void responseMobileSelfSel(int kind) override { rec(u"MobileSelfSel", {kind}); }
    void responseNameSelfSel(int kind) override { rec(u"NameSelfSel", {kind}); }
    void responseComPws() override { rec(u"ComPws"); }
    void responseCrmSelfStock() override { rec(u"CrmSelfStock"); }
    void responseScrollText() override { rec(u"ScrollText"); }
    void responseACCOUNTERR() override { rec(u"ACCOUNTERR"); }
    void responseBSPoint() override { rec(u"BSPoint"); }
    void responseDelegateInfo1003() override { rec(u"DelegateInfo1003"); }
    void responseProductCategroy() override { rec(u"ProductCategroy"); }
    void responseProductList() override { rec(u"ProductList"); }
    void responseSecurityStatic() override { rec(u"SecurityStatic"); }
    void responseSecurityDynamic() override { rec(u"SecurityDynamic"); }
    void responseSecurityMin() override { rec(u"SecurityMin"); }
    void responseSecurityMinVal() override { rec(u"SecurityMinVal"); }
    void responseSecurityQuery() override { rec(u"SecurityQuery"); }
    void responseScrollWML() override { rec(u"ScrollWML"); }
    void responsePrompt() override { rec(u"Prompt"); }
    void responseLoginId() override { rec(u"LoginId"); }
    void responseSPoolConfig() override { rec(u"SPoolConfig"); }
    void responseSPoolStockList() override { rec(u"SPoolStockList"); }
    void responseSPoolList() override { rec(u"SPoolList"); }
    void responseSPoolNewer() override { rec(u"SPoolNewer"); }
    void responseSPoolMessageNote() override { rec(u"SPoolMessageNote"); }
    void responseUITextInfo(int kind) override { rec(u"UITextInfo", {kind}); }
    void responseList(int kind) override { rec(u"List", {kind}); }
    void responseSelfStock(int kind) override { rec(u"SelfStock", {kind}); }
    void responseInfoMineTime() override { rec(u"InfoMineTime"); }
    void responseStockEXRight() override { rec(u"StockEXRight"); }
    void responseAttentionTrendStock() override { rec(u"AttentionTrendStock"); }
    void responseAttentionTrendPlate() override { rec(u"AttentionTrendPlate"); }
    void responseServerTime() override { rec(u"ServerTime"); }
    void responseImportantIndex() override { rec(u"ImportantIndex"); }
    void responseZDJS() override { rec(u"ZDJS"); }
    void responseComService() override { rec(u"ComService"); }
    void responseSecurityStatic(DataEngineOberverInterface* target, int type) override
    {
        rec(u"SecurityStaticTo", {target == this ? 1 : target ? 2 : 0, type});
    }
    void responseSecurityDynamic(DataEngineOberverInterface* target, int type) override
    {
        rec(u"SecurityDynamicTo", {target == this ? 1 : target ? 2 : 0, type});
    }
    void responseOptionList(int kind) override { rec(u"OptionList", {kind}); }
    void responseOptionListFailed(int kind) override { rec(u"OptionListFailed", {kind}); }
    void responseOptionListSucceed(int kind) override { rec(u"OptionListSucceed", {kind}); }
    void responseUniversalCommonInterface(int subType, int parentType) override
    {
        rec(u"UniversalCommonInterface", {subType, parentType});
    }
    void responseHttpData(const QObject* object, const QVariant& jsonData, int reqType,
                          int reqDataType, const QString& url) override
    {
        lastObject = object;
        lastJson = jsonData;
        lastUrl = url;
        rec(u"HttpData", {reqType, reqDataType});
    }
    void responseHttpDataErr(const QObject* object, int reqType, const QString& url,
                             const JSONRequestError& error, int reqDataType) override
    {
        lastObject = object;
        lastUrl = url;
        lastError = error;
        rec(u"HttpDataErr", {reqType, reqDataType});
    }
    void response3006CommData(const QVariant& jsonData, int reqType) override
    {
        lastJson = jsonData;
        rec(u"3006CommData", {reqType});
    }
    void responseSalesDepartmentInfo() override { rec(u"SalesDepartmentInfo"); }
    void responseSalesDepartmentTimeout(int cityNo, int viewType) override
    {
        rec(u"SalesDepartmentTimeout", {cityNo, viewType});
    }

    // Arguments of the last callbacks that carry objects.
    Timer* lastTimer = nullptr;
    const QObject* lastObject = nullptr;
    QVariant lastJson;
    QString lastUrl;
    JSONRequestError lastError;

private:
    void rec(QStringView name, std::initializer_list<int> args = {})
    {
        QString call = name.toString();
        if (args.size() > 0) {
            QStringList parts;
            for (int a : args)
                parts.append(QString::number(a));
            call += u'(' + parts.join(u',') + u')';
        }
        calls.append(call);
        if (onCall)
            onCall(call);
    }

    QString m_name;
    bool m_view = false;
};

// --- a recording application shell ------------------------------------------------

class RecordingMarketApp : public IMarketApplication {
public:
    bool startup = false;     // answered by bInit()
    int progress = 0;         // progFlag / setProgFlag
    QStringList calls;        // every call but the getters, in order
    int showNewsInfoCalls = 0;
    QList<int> initInfoAgainStages;

    bool bInit() const override { return startup; }
    int progFlag() const override { return progress; }
    void setProgFlag(int stage) override
    {
        progress = stage;
        calls.append(QStringLiteral("setProgFlag(%1)").arg(stage));
    }
    void setBAnnouncement(bool show) override
    {
        calls.append(QStringLiteral("setBAnnouncement(%1)").arg(show ? 1 : 0));
    }
    void removeManageServerList() override { calls.append(QStringLiteral("removeManageServerList")); }
    void requestInitInfoAgain(int stage) override
    {
        initInfoAgainStages.append(stage);
        calls.append(QStringLiteral("requestInitInfoAgain(%1)").arg(stage));
    }
    void showNewsInfo() override
    {
        ++showNewsInfoCalls;
        calls.append(QStringLiteral("showNewsInfo"));
    }
    void showNetworkAlert(const QString& title, const QString& message) override
    {
        calls.append(QStringLiteral("showNetworkAlert(%1,%2)").arg(title, message));
    }
    void dismissNetworkAlert() override { calls.append(QStringLiteral("dismissNetworkAlert")); }
    void setNetworkActivityIndicatorVisible(bool visible) override
    {
        calls.append(QStringLiteral("setNetworkActivityIndicatorVisible(%1)").arg(visible ? 1 : 0));
    }
};

// --- packet builders ----------------------------------------------------------------

// Tag byte from a kind (0-7) and a sequence (0-31).
inline quint8 tagOf(int kind, int sequence)
{
    return quint8(((kind & 7) << 5) | (sequence & 31));
}

// The sequence the engine currently accepts as fresh.
inline int currentSequence()
{
    return market::PacketTag::sequenceOf(quint8(NetDataComm::Instance()->packetTag().current()));
}

// A body written with a WireWriter: body([](WireWriter& w) { w.WriteShortNum(3); }).
inline QByteArray body(const std::function<void(WireWriter&)>& write)
{
    QByteArray out;
    WireWriter w(&out);
    write(w);
    EXPECT_TRUE(w.ok());
    return out;
}

struct AnswerOptions {
    quint8 tag = 0;             // whole tag byte; see tagOf
    quint16 attributes = 0;     // kAttrLongLength is added for longHeader
    bool longHeader = false;    // 9-byte header with a 32-bit length
    // Overrides the length field (to build packets that lie about their body).
    std::optional<quint32> declaredLength;
};

// One answer packet as a server sends it: header (7 or 9 bytes) and body.
inline QByteArray answer(quint16 type, const QByteArray& payload, const AnswerOptions& o = {})
{
    const quint16 attributes = quint16(o.attributes | (o.longHeader ? market::kAttrLongLength : 0));
    const quint32 length = o.declaredLength.value_or(quint32(payload.size()));
    QByteArray p;
    p.append(char(o.tag));
    p.append(char(type & 0xFF)).append(char(type >> 8));
    p.append(char(attributes & 0xFF)).append(char(attributes >> 8));
    p.append(char(length & 0xFF)).append(char((length >> 8) & 0xFF));
    if (o.longHeader)
        p.append(char((length >> 16) & 0xFF)).append(char((length >> 24) & 0xFF));
    p.append(payload);
    return p;
}

// Convenience: an answer with the given tag byte and a 7-byte header.
inline QByteArray answer(quint16 type, const QByteArray& payload, quint8 tag)
{
    AnswerOptions o;
    o.tag = tag;
    return answer(type, payload, o);
}

// The first queued packet of a type, header included, or an empty array.
inline QByteArray queuedPacket(quint16 type)
{
    for (const QByteArray& p : queuedWirePackets())
        if (typeOf(p) == type)
            return p;
    return QByteArray();
}

// Ids of the connection's pending-request entries, in order.
inline QList<int> pendingIds()
{
    QList<int> out;
    for (const auto& r : NetDataComm::Instance()->requestObserver)
        out.append(r->reqId);
    return out;
}

// Registers a pending entry for a packet type, as sending its request would.
inline void addPending(int type)
{
    NetDataComm::Instance()->addRequestObserver(RequestData::make(type));
}

// --- files ----------------------------------------------------------------------------

// Every file the engine and the connection read or write in the documents folder.
inline QStringList engineFileNames()
{
    return {QStringLiteral("user.plist"),          QStringLiteral("FieldSettings.plist"),
            QStringLiteral("RankServerInfo.plist"), QStringLiteral("selfselfile.stk"),
            QStringLiteral("Histroyfile.stk"),     QStringLiteral("stkPriceAlertData.plist"),
            QStringLiteral("StockListConfigM.plist"), QStringLiteral("ad.ad"),
            QStringLiteral("selecthost.qnv"),      QStringLiteral("QSCRC.stk"),
            QStringLiteral("QSList.stk"),          QStringLiteral("KELBRAmobileaccount.qnv"),
            QStringLiteral("KELBRAqsname.qnv"),    QStringLiteral("KELBRAmineqs.qnv"),
            QStringLiteral("KELBRAprotectortime.qnv"), QStringLiteral("UserDefaults.plist")};
}

inline void removeEngineFiles()
{
    for (const QString& name : engineFileNames())
        QFile::remove(Documents::filePath(name));
    UserDefaults::resetStandardUserDefaults();
}

inline void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// --- the fixture ------------------------------------------------------------------------

// Fresh market engine, trading engine and connection per test, no saved files, no management
// servers, Wi-Fi reachability, a recording shell and a recording observer.
class EngineFixture : public ::testing::Test {
protected:
    RecordingMarketApp app;
    RecordingObserver recorder{QStringLiteral("recorder")};

    void SetUp() override
    {
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        removeEngineFiles();
        qputenv(kManageServersEnv, QByteArray());
        Reachability::setOverride(Reachability::wifi());
        setMarketApplication(&app);
    }

    void TearDown() override
    {
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        setMarketApplication(nullptr);
        Reachability::setOverride(std::nullopt);
        qunsetenv(kManageServersEnv);
        processEvents();
        removeEngineFiles();
    }

    // The engine, created on first use with the recorder attached.
    DataEngine* engine()
    {
        DataEngine* e = DataEngine::Instance();
        if (!e->observer->contains(&recorder))
            e->observer->attachObserver(&recorder, false);
        return e;
    }

    // Hands one block to the engine, as the connection does.
    void feed(const QByteArray& block) { engine()->procResponse(block); }
    void feed(std::initializer_list<QByteArray> packets)
    {
        QByteArray block;
        for (const QByteArray& p : packets)
            block += p;
        feed(block);
    }

    // The first queued request of a type; fails the test when there is none.
    static QByteArray sent(quint16 type)
    {
        const QByteArray packet = queuedPacket(type);
        EXPECT_FALSE(packet.isEmpty()) << "no request " << type << " queued";
        return packet;
    }
    // The request kind in a packet's tag byte (its top three bits).
    static int kindOf(const QByteArray& packet) { return quint8(packet.at(0)) >> 5; }
    static quint16 attributesOf(const QByteArray& packet) { return market::readHeader(packet)->attributes; }

    // A tag byte that the engine takes as fresh (stale) right now.
    quint8 freshTag(int kind = 0) { engine(); return tagOf(kind, currentSequence()); }
    quint8 staleTag(int kind = 0) { engine(); return tagOf(kind, (currentSequence() + 1) & 31); }

    // user.plist as a dictionary (empty when missing).
    static QVariantMap readUserPlist()
    {
        const auto v = PlistStore::readFile(Documents::filePath(QStringLiteral("user.plist")));
        return v ? v->toMap() : QVariantMap();
    }
};

} // namespace qnvtest
