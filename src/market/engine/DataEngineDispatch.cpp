// Answer dispatch: every market answer enters the engine here. The walk cuts
// the block into packets, and each packet is routed by its type through the
// catalogue below: whether its sequence must be current, when its pending
// requests are dropped, what an empty body gives, which parser fills the
// engine's fields and which callback follows.

#include "market/engine/DataEngine.h"

#include "market/net/IMarketApplication.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/RunLoop.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

// One packet of a block, inside the dispatcher's copy.
struct Answer {
    quint16 type = 0;
    quint8 tag = 0;
    quint16 attributes = 0;
    QByteArrayView body;

    int kind() const { return market::PacketTag::kindOf(tag); }
};

using ParseFn = bool (*)(DataEngine&, const Answer&);
using ActFn = void (*)(DataEngine&, const Answer&);
using GuardFn = bool (*)(const DataEngine&);

// Whether the answer's sequence must be the current one.
enum class Stale : quint8 {
    Accepted,         // any sequence
    Ignored,          // a stale answer is not parsed and gives no callback
    CallbackOnly,     // a stale answer is not parsed but still gives its callback
};

// When the pending requests of the type are dropped.
enum class Pending : quint8 {
    First,       // before anything else is done with the packet
    AfterParse,  // after the parse, before the callback (kept for a stale answer)
    AfterFire,   // after the callback (kept for a stale answer)
    ByWrapper,   // the wrapper drops them (kept for a stale answer)
};

struct Route {
    quint16 type;
    Stale stale;
    Pending pending;
    ParseFn parse;    // null: no parser (yet); the answer counts as parsed
    ActFn fire;       // the callback after a successful parse; null: none
    ActFn onEmpty;    // what an empty body gives; null: nothing
    // Parses, drops the pending requests (ByWrapper) and broadcasts by
    // itself; without one the dispatcher does the dropping and broadcasts `fire`.
    ActFn wrapper = nullptr;
    bool wrapperTakesEmpty = false;  // empty bodies go to the wrapper too
    GuardFn accept = nullptr;        // false: the answer is ignored (no parse, no callback)
    GuardFn parseWhen = nullptr;     // false: no parse, the callback still comes
};

void dropPending(int type)
{
    NetDataComm::Instance()->clearRequestObserver(type);
}

// The daily Level-2 series and the capital-flow line are drawn over the
// K-line bars and need a series (even an empty one) to be held.
bool klineHeld(const DataEngine& e)
{
    return e.stk_kline.has_value();
}

// The account-error notice is broadcast once until the user status changes.
void accountError(DataEngine& e, const Answer&)
{
    if (e.bUserStatus == 2)
        return;
    e.bUserStatus = 2;
    e.observer->fireACCOUNTERR();
}

// An empty interface text while the risk tip is being opened: the shell
// shows its news instead, a moment later.
void emptyUIText(DataEngine& e, const Answer&)
{
    if (!e.isRisktipBegin)
        return;
    runAfterDelay(
        0.1,
        [] {
            if (IMarketApplication* app = marketApplication())
                app->showNewsInfo();
        },
        &e);
}

void emptyStockList(DataEngine& e, const Answer& a)
{
    if (a.kind() != 2)
        e.observer->fireNoData();
}

#define QNV_BODY(parser) [](DataEngine& e, const Answer& a) { return e.parser(a.body); }
#define QNV_FIRE(call)                                                                            \
    [](DataEngine& e, const Answer& a) {                                                          \
        Q_UNUSED(a);                                                                              \
        e.observer->call;                                                                         \
    }
#define QNV_NODATA QNV_FIRE(fireNoData())

constexpr Stale A = Stale::Accepted;
constexpr Pending P1 = Pending::First;

// The catalogue, sorted by type.
constexpr Route kRoutes[] = {
    {1000, A, P1, [](DataEngine& e, const Answer& a) { return e.parseServerlistData(a.body, a.kind()); },
     QNV_FIRE(fireServerList(a.kind())), nullptr},
    {1003, A, P1, QNV_BODY(parseDelegateInfo1003), QNV_FIRE(fireDelegateInfo1003()), nullptr},
    {1004, A, P1, QNV_BODY(parseSalesDepartment1004), QNV_FIRE(fireSalesDepartment1004()),
     [](DataEngine& e, const Answer&) { (void)e.takeAnswered1004(); }},
    {1902, A, P1, QNV_BODY(parseCrmSelfStock), QNV_FIRE(fireCrmSelfStock()), nullptr},
    {1903, A, P1, QNV_BODY(parseComService), QNV_FIRE(fireComService()), nullptr},
    {1904, A, P1, QNV_BODY(parseComPws), QNV_FIRE(fireComPws()), nullptr},
    {2204, Stale::Ignored, Pending::ByWrapper, nullptr, QNV_FIRE(fireBuySell()), nullptr,
     [](DataEngine& e, const Answer& a) { e.callParseBuySell(a.body, a.kind(), a.attributes, a.type); }},
    {2206, Stale::Ignored, Pending::AfterParse, QNV_BODY(parseUpDown), QNV_FIRE(fireUpDown()), nullptr},
    {2207, A, P1, QNV_BODY(parseIndex), QNV_FIRE(fireIndex()), QNV_FIRE(fireIndex())},
    {2300, A, P1, QNV_BODY(parseOpenFundList), QNV_FIRE(fireOpenFundStockList()), nullptr},
    {2301, A, P1, QNV_BODY(parseOpenFundMoneyList), QNV_FIRE(fireOpenFundMemList()), nullptr},
    {2310, A, P1, QNV_BODY(parseOpenFundInfo), QNV_FIRE(fireOpenFundInfo()), QNV_FIRE(fireOpenFundInfo())},
    {2311, A, P1, QNV_BODY(parseOpenFundTrend), QNV_FIRE(fireOpenFundTrend()), QNV_FIRE(fireOpenFundTrend())},
    {2312, A, P1, QNV_BODY(parseOpenFundHolderStock), QNV_FIRE(fireOpenFundHolderStock()),
     QNV_FIRE(fireOpenFundHolderStock())},
    {2313, A, P1, QNV_BODY(parseOpenFundShares), QNV_FIRE(fireOpenFundShares()), nullptr},
    {2314, A, P1, QNV_BODY(parseOpenFundStruct), QNV_FIRE(fireOpenFundStruct()), nullptr},
    {2315, A, P1, QNV_BODY(parseOpenFundDetail), QNV_FIRE(fireOpenFundDetail()), nullptr},
    {2600, A, P1, QNV_BODY(parseStockRelInfo), QNV_FIRE(fireStockRelInfo(a.kind())), nullptr},
    {2602, A, P1, [](DataEngine& e, const Answer& a) { return e.parseStockRelInfoList(a.body, a.kind()); },
     QNV_FIRE(fireStockRelInfoList(a.kind())), QNV_NODATA},
    {2902, A, P1,
     [](DataEngine& e, const Answer& a) {
         return e.parseImageAd(a.body, (a.attributes & market::kAttrLongLength) ? 1 : 0);
     },
     QNV_FIRE(fireImageAd()), nullptr},
    {2903, A, P1, QNV_BODY(parseUserReg), QNV_FIRE(fireUserReg(e.regresult)), nullptr},
    {2904, A, P1, QNV_BODY(parseValidReg), QNV_FIRE(fireValidReg(e.vaild_uservaild)), nullptr},
    {2907, A, P1, nullptr, accountError, accountError},
    {2908, A, P1, QNV_BODY(parseMobilePhone), QNV_FIRE(fireMobilePhone()), nullptr},
    {2910, A, P1, QNV_BODY(parseUserLevel), QNV_FIRE(fireUserLevel()), nullptr},
    {2911, A, P1, [](DataEngine& e, const Answer& a) { return e.parseSelStock(a.body, a.kind()); },
     QNV_FIRE(fireMobileSelfSel(a.kind())), nullptr},
    {2912, A, P1, [](DataEngine& e, const Answer& a) { return e.parseSelStock(a.body, a.kind()); },
     QNV_FIRE(fireNameSelfSel(a.kind())), nullptr},
    {2913, A, P1, QNV_BODY(parseScrollText), QNV_FIRE(fireScrollText()), nullptr},
    {2915, A, P1, QNV_BODY(parseLevel2BuySellInfo), QNV_FIRE(fireLevel2BuySellInfo()), nullptr},
    {2917, A, P1, QNV_BODY(parseDelegateQueue), QNV_FIRE(fireDelegateQueue()), nullptr},
    {2918, A, P1, QNV_BODY(parseMargLevel2DDX), QNV_FIRE(fireLevel2DDX()), nullptr, nullptr, false, klineHeld},
    {2919, A, P1, QNV_BODY(parseMargLevel2DDY), QNV_FIRE(fireLevel2DDY()), nullptr, nullptr, false, klineHeld},
    {2920, A, P1, QNV_BODY(parseMargLevel2DDZ), QNV_FIRE(fireLevel2DDZ()), nullptr, nullptr, false, klineHeld},
    {2922, Stale::CallbackOnly, P1,
     [](DataEngine& e, const Answer& a) {
         return a.kind() == 1 ? e.parseMargLevel2MinDDX(a.body) : e.parseLevel2MinDDX(a.body);
     },
     QNV_FIRE(fireLevel2MinDDX()), QNV_FIRE(fireLevel2MinDDX())},
    {2923, Stale::CallbackOnly, P1,
     [](DataEngine& e, const Answer& a) {
         return a.kind() == 1 ? e.parseMargLevel2MinDiffer(a.body) : e.parseLevel2MinDiffer(a.body);
     },
     QNV_FIRE(fireLevel2MinDiffer()), QNV_FIRE(fireLevel2MinDiffer())},
    {2924, Stale::CallbackOnly, P1,
     [](DataEngine& e, const Answer& a) {
         return a.kind() == 1 ? e.parseMargLevel2BuySellVol(a.body) : e.parseLevel2BuySellVol(a.body);
     },
     QNV_FIRE(fireLevel2BuySellVol()), QNV_FIRE(fireLevel2BuySellVol())},
    {2927, A, P1, QNV_BODY(parseStockScatter), QNV_FIRE(fireStockScatter()), nullptr},
    {2928, A, P1, QNV_BODY(parseMargCapitalLine), QNV_FIRE(fireCapitalLine()), nullptr, nullptr, false, nullptr, klineHeld},
    {2929, A, P1, QNV_BODY(parseIndexGX), QNV_FIRE(fireIndexGX()), QNV_NODATA},
    {2930, A, P1, QNV_BODY(parseCapitalInfo), QNV_FIRE(fireCapitalInfo()), nullptr},
    {2931, A, P1, QNV_BODY(parseLevel2Scatter), QNV_FIRE(fireLevel2Scatter()), QNV_FIRE(fireLevel2Scatter())},
    {2932, A, P1, QNV_BODY(parseIndexBigInfo), QNV_FIRE(fireIndexBigInfo()), nullptr},
    {2933, A, P1,
     [](DataEngine& e, const Answer& a) {
         // Kind 0 plain, 1 towards older bars, 2 towards newer; other kinds parse nothing.
         switch (a.kind()) {
         case 0: return e.parseBSPoint(a.body);
         case 1: return e.parseMargeBSPoint(a.body, 0);
         case 2: return e.parseMargeBSPoint(a.body, 1);
         default: return true;
         }
     },
     QNV_FIRE(fireBSPoint()), nullptr},
    {2936, A, P1, QNV_BODY(parseNewMobileLogin), QNV_FIRE(fireNewMobileLogin()), nullptr, nullptr, false,
     [](const DataEngine& e) { return e.nLoginStatus != 1; }},
    {2937, A, P1, QNV_BODY(parseProductCategory), QNV_FIRE(fireProductCategroy()), nullptr},
    {2938, A, P1, QNV_BODY(parseProductList), QNV_FIRE(fireProductList()), nullptr},
    {2939, Stale::Ignored, Pending::AfterParse,
     [](DataEngine& e, const Answer& a) { return e.parseSecuritySData(a.body, a.kind()); },
     [](DataEngine& e, const Answer&) {
         e.observer->fireSecurityStatic();
         e.observer->fireSwitchMin();
     },
     QNV_NODATA},
    {2940, Stale::Ignored, Pending::AfterParse, QNV_BODY(parseSecurityDData), QNV_FIRE(fireSecurityDynamic()), nullptr},
    {2941, Stale::Ignored, Pending::AfterFire,
     [](DataEngine& e, const Answer& a) { return e.parseSecurityMinTrade(a.body, a.kind()); },
     QNV_FIRE(fireSecurityMin()), QNV_NODATA},
    {2942, Stale::Ignored, Pending::ByWrapper, nullptr, QNV_FIRE(fireSecurityMinVal()), nullptr,
     [](DataEngine& e, const Answer& a) { e.callParseSecurityMinValue(a.body, a.kind(), a.attributes, a.type); }},
    {2943, A, P1, QNV_BODY(parseSecurityQuery), QNV_FIRE(fireSecurityQuery()), nullptr},
    {2944, Stale::Ignored, P1, nullptr, QNV_FIRE(fireKline()), nullptr,
     [](DataEngine& e, const Answer& a) { e.callParseKline(a.body, a.kind(), a.attributes, a.type); }},
    {2945, A, P1, QNV_BODY(parseScrollWml), QNV_FIRE(fireScrollWML()), nullptr},
    {2947, A, P1, QNV_BODY(parsePromptText), QNV_FIRE(firePrompt()), nullptr},
    {2948, A, P1, QNV_BODY(parseLoginId), QNV_FIRE(fireLoginId()), nullptr},
    {2949, A, P1, QNV_BODY(parseSPoolConfig), QNV_FIRE(fireSPoolConfig()), nullptr},
    {2950, A, P1, QNV_BODY(parseSPoolStockList), QNV_FIRE(fireSPoolStockList()), QNV_NODATA},
    {2951, A, P1, QNV_BODY(parseSPoolList), QNV_FIRE(fireSPoolList()), QNV_NODATA},
    {2952, A, P1, QNV_BODY(parseSPoolNewer), QNV_FIRE(fireSPoolNewer()), nullptr},
    {2953, A, P1, QNV_BODY(parseSPoolMessageNote), QNV_FIRE(fireSPoolMessageNote()), nullptr},
    {2954, A, P1, QNV_BODY(parseUITextInfo), QNV_FIRE(fireUITextInfo(a.kind())), emptyUIText},
    {2955, A, Pending::ByWrapper, nullptr, nullptr, emptyStockList,
     [](DataEngine& e, const Answer& a) { e.callParseStockList(a.body, a.kind(), a.attributes, a.type); },
     true},
    {2957, A, P1, QNV_BODY(parseInfoMinTime), QNV_FIRE(fireInfoMineTime()), nullptr},
    {2958, A, P1, QNV_BODY(parseStockEXRight), QNV_FIRE(fireStockEXRight()), nullptr},
    {2960, A, P1, [](DataEngine& e, const Answer& a) { return e.parseAttentionTrendStock(a.body, a.kind() != 0); },
     QNV_FIRE(fireAttentionTrendStock()), QNV_NODATA},
    {2962, A, P1, [](DataEngine& e, const Answer& a) { return e.parseAttentionTrendPlate(a.body, a.kind() != 0); },
     QNV_FIRE(fireAttentionTrendPlate()), QNV_NODATA},
    {2963, A, P1, QNV_BODY(parseServerTime), QNV_FIRE(fireServerTime()), nullptr},
    {2964, A, P1, QNV_BODY(parseImportantIndex), QNV_FIRE(fireImportantIndex()), nullptr},
    {2965, A, P1, [](DataEngine& e, const Answer& a) { return e.parseZDJSData(a.body, a.kind() != 0); },
     QNV_FIRE(fireZDJS()), nullptr},
    {2987, A, P1,
     [](DataEngine& e, const Answer& a) { return e.parseOptionList(a.body, a.kind(), nullptr, qint8(a.tag)); },
     QNV_FIRE(fireOptionList(a.kind())), QNV_FIRE(fireOptionListFailed(a.kind()))},
};

#undef QNV_BODY
#undef QNV_FIRE
#undef QNV_NODATA

constexpr bool routesSorted()
{
    for (std::size_t i = 1; i < std::size(kRoutes); ++i)
        if (!(kRoutes[i - 1].type < kRoutes[i].type))
            return false;
    return true;
}

const Route* findRoute(quint16 type)
{
    const auto it = std::lower_bound(std::begin(kRoutes), std::end(kRoutes), type,
                                     [](const Route& r, quint16 t) { return r.type < t; });
    return it != std::end(kRoutes) && it->type == type ? it : nullptr;
}

// Universal packets share one envelope; 3006 carries JSON instead.
constexpr quint16 kUniversalFirst = 3000;
constexpr quint16 kUniversalLast = 3199;
constexpr quint16 kAppointmentType = 3006;

void routeUniversal(DataEngine& e, const Answer& a)
{
    dropPending(a.type);
    if (a.body.isEmpty())
        return;
    if (a.type == kAppointmentType)
        e.parseUniversalCommData3006(a.body, a.type, a.kind());
    else
        e.parserUniversalCommData(a.body, a.type);
}

// The types whose last answer was dropped as stale; a fresh one takes its
// type out again. Main thread.
QSet<quint16>& staleTypes()
{
    static QSet<quint16> types;
    return types;
}

// One log line per type while its answers keep coming stale: a server or a
// connection that lost step with the sequence shows in the log.
void noteStale(const Answer& a)
{
    if (staleTypes().contains(a.type))
        return;
    staleTypes().insert(a.type);
    qCInfo(lcDataEngine) << "answer" << a.type << "of sequence" << market::PacketTag::sequenceOf(a.tag)
                         << "dropped: not the current request's (logged once until one matches)";
}

void routeKnown(DataEngine& e, const Route& r, const Answer& a, bool fresh)
{
    if (r.pending == Pending::First)
        dropPending(a.type);
    if (r.accept && !r.accept(e))
        return;

    const bool toWrapper = r.wrapper && (r.wrapperTakesEmpty || !a.body.isEmpty());
    if (a.body.isEmpty() && !toWrapper) {
        if (r.pending == Pending::ByWrapper)
            dropPending(a.type);
        if (r.onEmpty)
            r.onEmpty(e, a);
        return;
    }
    if (r.stale != Stale::Accepted && !fresh) {
        noteStale(a);
        if (r.stale == Stale::CallbackOnly && r.fire)
            r.fire(e, a);
        return;
    }
    staleTypes().remove(a.type);
    if (toWrapper) {
        r.wrapper(e, a);
        return;
    }
    if (r.pending == Pending::ByWrapper)
        dropPending(a.type);  // what the wrapper would do

    const bool parsed = !r.parse || (r.parseWhen && !r.parseWhen(e)) || r.parse(e, a);
    if (r.pending == Pending::AfterParse)
        dropPending(a.type);
    if (parsed && r.fire)
        r.fire(e, a);
    if (r.pending == Pending::AfterFire)
        dropPending(a.type);
}

void routeAnswer(DataEngine& e, const Answer& a, int currentSequence)
{
    if (const Route* route = findRoute(a.type)) {
        const bool fresh = market::PacketTag::sequenceOf(a.tag) == currentSequence;
        routeKnown(e, *route, a, fresh);
    } else if (a.type >= kUniversalFirst && a.type <= kUniversalLast) {
        routeUniversal(e, a);
    } else {
        dropPending(a.type);
        if (a.type == 0 && a.body.isEmpty())
            e.observer->fireNoData();
    }
    // Whatever became of an empty answer, its request is answered.
    if (a.body.isEmpty())
        dropPending(a.type);
}

} // namespace

static_assert(routesSorted(), "the answer catalogue must stay sorted by type");

void DataEngine::requestsDropped(const QList<quint64>& serials)
{
    branchRequestsDropped(serials);
}

bool DataEngine::takesAnswerType(quint16 type) const
{
    return type == 0 || findRoute(type) || (type >= kUniversalFirst && type <= kUniversalLast);
}

void DataEngine::procResponse(QByteArrayView block)
{
    if (block.isEmpty() || quint8(block.front()) == 0)
        return;
    // Our own copy: callbacks may send requests or clear the connection's
    // buffers while we walk, and parsers never see bytes outside their body.
    const QByteArray copy = block.toByteArray();
    // Read once: requests sent from a callback renew the sequence, but only
    // for the answers of later blocks.
    const int currentSequence =
        market::PacketTag::sequenceOf(quint8(NetDataComm::Instance()->packetTag().current()));

    const market::SplitResult split = market::splitPackets(copy);
    // Taken before the callbacks: a request sent from one may deliver
    // nothing in between, but the list is the connection's.
    const QList<quint64> answering = NetDataComm::Instance()->answeredRequests();
    for (std::size_t i = 0; i < split.packets.size(); ++i) {
        const market::PacketView& packet = split.packets[i];
        answeringRequest = qsizetype(i) < answering.size() ? std::optional<quint64>(answering[qsizetype(i)]) : std::nullopt;
        Answer a;
        a.type = packet.header.type;
        a.tag = packet.header.tag;
        a.attributes = packet.header.attributes;
        a.body = packet.body();
        routeAnswer(*this, a, currentSequence);
    }
    answeringRequest.reset();
    if (!split.ok)
        qCWarning(lcDataEngine) << "answer block of" << copy.size() << "bytes: packet"
                                << split.packets.size() + 1 << "runs past the block; the rest is dropped";
}
