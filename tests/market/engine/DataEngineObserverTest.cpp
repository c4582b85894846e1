/*
 * Checks the list that passes engine events on to observers: its order, its behaviour when
 * observers change or destroy it in the middle of a broadcast, and the lifetime of both sides.
 * Recording observers note every call as text, and their onCall hook lets a test act from inside a
 * callback. Where the order between observers matters, a shared journal collects the calls of
 * several of them. A table then pairs the fire operations with the callback text they must
 * produce, and the last test repeats the lifetime check on the engine's own list.
 */
#include "EngineTestSupport.h"

#include "platform/Timer.h"

#include <memory>

using namespace qnvtest;

namespace {

// Reads the current order as names, so that a whole list can be compared at once.
QStringList namesOf(const DataEngineObserver& list)
{
    QStringList out;
    // The cast holds because these tests attach nothing but RecordingObserver objects.
    for (DataEngineOberverInterface* o : list.observers())
        out.append(static_cast<RecordingObserver*>(o)->name());
    return out;
}

// Every observer of the list records into one shared journal as "name:call".
struct Journal {
    QStringList entries;
    // Takes over the observer's onCall hook, replacing any earlier one. The hook refers to both
    // the journal and the observer, so both must exist for as long as calls can arrive.
    void follow(RecordingObserver& o)
    {
        o.onCall = [this, &o](const QString& call) { entries.append(o.name() + u':' + call); };
    }
};

QStringList observedNames(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

} // namespace

// A view is put at the front and any other observer at the end. Attaching S1, V1, S2, V2 therefore
// gives S1, then V1 S1, then V1 S1 S2, and finally V2 V1 S1 S2.
TEST(DataEngineObserverTest, ViewsStandFirstNewestFirstOthersInAttachOrder)
{
    DataEngineObserver list;
    // The second constructor argument marks V1 and V2 as views; the list takes the kind from the
    // observer itself.
    RecordingObserver s1(QStringLiteral("S1")), v1(QStringLiteral("V1"), true);
    RecordingObserver s2(QStringLiteral("S2")), v2(QStringLiteral("V2"), true);
    Journal journal;
    for (RecordingObserver* o : {&s1, &v1, &s2, &v2}) {
        journal.follow(*o);
        // False is passed for the views as well, and they still go to the front.
        list.attachObserver(o, false);
    }
    EXPECT_EQ(namesOf(list), observedNames({"V2", "V1", "S1", "S2"}));

    list.fireIndex();
    EXPECT_EQ(journal.entries, observedNames({"V2:Index", "V1:Index", "S1:Index", "S2:Index"}));

    // Attaching again moves, never duplicates; the second argument does nothing.
    list.attachObserver(&v1, true);
    EXPECT_EQ(namesOf(list), observedNames({"V1", "V2", "S1", "S2"}));
    list.attachObserver(&s1, true);
    EXPECT_EQ(namesOf(list), observedNames({"V1", "V2", "S2", "S1"}));

    // This moves an observer to the very end whatever its kind, so a view can stand behind the
    // others until it is attached again.
    list.movelost(&v2);
    EXPECT_EQ(namesOf(list), observedNames({"V1", "S2", "S1", "V2"}));
}

TEST(DataEngineObserverTest, UnlistedAndNullObserversAreIgnored)
{
    DataEngineObserver list;
    RecordingObserver a(QStringLiteral("A")), stranger(QStringLiteral("X"));
    list.fireNoData();  // nobody listed: nothing happens

    list.attachObserver(nullptr);
    list.attachObserver(&a);
    // Removing or moving an observer that was not attached must neither add it nor disturb A.
    list.deatchObserver(&stranger);
    list.deatchObserver(nullptr);
    list.movelost(&stranger);
    EXPECT_EQ(namesOf(list), observedNames({"A"}));

    list.deatchObserver(&a);
    list.fireNoData();
    // A was listed when the calls above were made but not when the broadcast ran, so it has heard
    // nothing.
    EXPECT_TRUE(a.calls.isEmpty());
    EXPECT_EQ(list.count(), 0);
}

// Observers change the list from inside a broadcast.
TEST(DataEngineObserverTest, ChangesDuringABroadcastNeverCallAnyoneTwiceOrLate)
{
    DataEngineObserver list;
    RecordingObserver a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
    RecordingObserver d(QStringLiteral("D")), late(QStringLiteral("L"));
    for (RecordingObserver* o : {&a, &b, &c, &d})
        list.attachObserver(o);

    // A detaches B (not yet called), moves itself to the end (already called)
    // and attaches a newcomer; C re-attaches itself (a new entry at the end).
    a.onCall = [&](const QString&) {
        // B is still waiting for its turn here, so the broadcast has to check that an observer is
        // still listed just before calling it.
        list.deatchObserver(&b);
        // A now stands behind the others, and a plain walk to the end of the list would call it a
        // second time.
        list.movelost(&a);
        list.attachObserver(&late);
    };
    // Attaching again gives C a new entry, which counts as added during this broadcast and is not
    // called.
    c.onCall = [&](const QString&) { list.attachObserver(&c); };
    list.fireIndex();
    EXPECT_EQ(a.count(QStringLiteral("Index")), 1);
    EXPECT_EQ(b.count(QStringLiteral("Index")), 0);
    EXPECT_EQ(c.count(QStringLiteral("Index")), 1);
    // D must not be skipped, although the entries before it were removed and moved while the
    // broadcast ran.
    EXPECT_EQ(d.count(QStringLiteral("Index")), 1);
    EXPECT_EQ(late.count(QStringLiteral("Index")), 0);

    // The newcomer hears the next broadcast.
    a.onCall = nullptr;
    c.onCall = nullptr;
    list.fireIndex();
    EXPECT_EQ(late.count(QStringLiteral("Index")), 1);
    // Traced from A B C D: removing B gives A C D, moving A gives C D A, adding L gives C D A L,
    // and C's new entry gives D A L C. The second broadcast changes nothing.
    EXPECT_EQ(namesOf(list), observedNames({"D", "A", "L", "C"}));
}

// Comparing addresses is not enough to tell who was listed when a broadcast began, since a new
// observer may get the address of one just destroyed.
TEST(DataEngineObserverTest, ObserverDestroyedDuringABroadcastIsNotCalled)
{
    DataEngineObserver list;
    RecordingObserver a(QStringLiteral("A"));
    // Held on the heap so that it can be destroyed from inside A's callback.
    auto doomed = std::make_unique<RecordingObserver>(QStringLiteral("B"));
    RecordingObserver c(QStringLiteral("C"));
    list.attachObserver(&a);
    list.attachObserver(doomed.get());
    list.attachObserver(&c);

    // Recycling the address for a new observer attached right away must not
    // make the new one hear this broadcast either.
    std::unique_ptr<RecordingObserver> successor;
    a.onCall = [&](const QString&) {
        // Destroyed before the successor is made, which gives the allocator the chance to hand out
        // the same address again.
        doomed.reset();
        successor = std::make_unique<RecordingObserver>(QStringLiteral("N"));
        list.attachObserver(successor.get());
    };
    list.fireServerList(3);
    EXPECT_EQ(c.calls, observedNames({"ServerList(3)"}));
    EXPECT_TRUE(successor->calls.isEmpty());
    // B left the list through its own destructor; nobody detached it.
    EXPECT_EQ(namesOf(list), observedNames({"A", "C", "N"}));
}

TEST(DataEngineObserverTest, DestroyedObserversLeaveTheListAndEitherMayGoFirst)
{
    auto list = std::make_unique<DataEngineObserver>();
    RecordingObserver keeper(QStringLiteral("K"));
    {
        // Attached first and destroyed at the end of this block, without being detached by hand.
        RecordingObserver shortLived(QStringLiteral("S"));
        list->attachObserver(&shortLived);
        list->attachObserver(&keeper);
    }
    EXPECT_EQ(namesOf(*list), observedNames({"K"}));
    // If the destroyed observer were still listed, this would call into a dead object.
    list->fireNoData();
    EXPECT_EQ(keeper.calls, observedNames({"NoData"}));

    // The list goes first; the observer's destructor must not reach it.
    list.reset();
    auto orphan = std::make_unique<RecordingObserver>(QStringLiteral("O"));
    {
        // This list ends with the block while its observer lives on, so the list has to break the
        // tie from its side.
        DataEngineObserver other;
        other.attachObserver(orphan.get());
    }
    orphan.reset();

    // A copy of a listed observer is a new, unlisted one.
    DataEngineObserver third;
    RecordingObserver original(QStringLiteral("A"));
    third.attachObserver(&original);
    {
        // The copy must not take over the original's tie to the list. If it did, destroying the
        // copy would remove an entry it does not own.
        RecordingObserver copy(original);
        EXPECT_EQ(third.count(), 1);
    }
    EXPECT_TRUE(third.contains(&original));
}

// The list is destroyed by A's callback while its own fire operation is still running. After that
// callback returns, the broadcast may not touch the list again, neither to find B nor to tidy up.
TEST(DataEngineObserverTest, ListDestroyedDuringABroadcastStopsIt)
{
    auto list = std::make_unique<DataEngineObserver>();
    RecordingObserver a(QStringLiteral("A")), b(QStringLiteral("B"));
    list->attachObserver(&a);
    list->attachObserver(&b);
    a.onCall = [&](const QString&) { list.reset(); };
    list->fireNoData();
    EXPECT_TRUE(b.calls.isEmpty());
}

TEST(DataEngineObserverTest, NestedBroadcastsReachEveryoneOnce)
{
    DataEngineObserver list;
    RecordingObserver a(QStringLiteral("A")), b(QStringLiteral("B"));
    Journal journal;
    journal.follow(a);
    journal.follow(b);
    list.attachObserver(&a);
    list.attachObserver(&b);
    // Replaces the hook set by follow, so it writes the journal line itself. Only SecurityStatic
    // starts the inner broadcast; without that condition SwitchMin would start another one without
    // end.
    a.onCall = [&](const QString& call) {
        journal.entries.append(QStringLiteral("A:") + call);
        if (call == QStringLiteral("SecurityStatic"))
            list.fireSwitchMin();
    };
    list.fireSecurityStatic();
    // The inner broadcast runs to its end inside A's callback, so B hears SwitchMin before
    // SecurityStatic, which was fired first. The outer one then goes on with B as if nothing had
    // happened.
    EXPECT_EQ(journal.entries, observedNames({"A:SecurityStatic", "A:SwitchMin", "B:SwitchMin", "B:SecurityStatic"}));
}

// A given target is the only one called. With a null target the same operation goes to the whole
// list.
TEST(DataEngineObserverTest, DirectedQuoteCallbacksReachOnlyTheirTarget)
{
    DataEngineObserver list;
    RecordingObserver a(QStringLiteral("A")), b(QStringLiteral("B"));
    list.attachObserver(&a);
    list.attachObserver(&b);
    list.fireSecurityStatic(&b, 7);
    EXPECT_TRUE(a.calls.isEmpty());
    // The first number tells whether a target was passed and the second is the plain argument, so
    // a call without a target is recorded with 0.
    EXPECT_EQ(b.calls, observedNames({"SecurityStaticTo(1,7)"}));
    list.fireSecurityDynamic(nullptr, 4);
    EXPECT_EQ(a.calls, observedNames({"SecurityDynamicTo(0,4)"}));
    EXPECT_EQ(b.calls.last(), QStringLiteral("SecurityDynamicTo(0,4)"));
}

// Each fire operation calls its own callback with its arguments.
TEST(DataEngineObserverTest, EveryFireOperationCallsItsCallback)
{
    DataEngineObserver list;
    RecordingObserver o(QStringLiteral("O"));
    list.attachObserver(&o);
    // These objects are passed by the table rows below, and the end of the test compares the
    // timer's and requester's addresses, so they have to outlive the loop.
    Timer timer;
    QObject requester;
    JSONRequestError error{QStringLiteral("d"), 5, QStringLiteral("e")};

    using Fire = std::function<void()>;
    // Each row pairs one fire operation with the exact text the observer records, arguments
    // included. Differing arguments make a mix-up between neighbouring operations show. The
    // callback names are compared as they are spelled.
    const std::vector<std::pair<Fire, const char*>> cases = {
        {[&] { list.fireServerList(3); }, "ServerList(3)"},
        {[&] { list.fireKeyQuery(); }, "KeyQuery"},
        {[&] { list.firePlaneList(); }, "PlaneList"},
        {[&] { list.firePlaneStockList(); }, "PlaneStockList"},
        {[&] { list.fireOpenFundStockList(); }, "OpenFundStockList"},
        {[&] { list.fireOpenFundMemList(); }, "OpenFundMemList"},
        {[&] { list.fireRealTime(); }, "RealTime"},
        {[&] { list.fireMinute(9); }, "Minute(9)"},
        {[&] { list.fireKline(); }, "Kline"},
        {[&] { list.fireBuySell(); }, "BuySell"},
        {[&] { list.fireUpDown(); }, "UpDown"},
        {[&] { list.fireIndex(); }, "Index"},
        {[&] { list.fireOpenFundInfo(); }, "OpenFundInfo"},
        {[&] { list.fireOpenFundTrend(); }, "OpenFundTrend"},
        {[&] { list.fireOpenFundHolderStock(); }, "OpenFundHolderStock"},
        {[&] { list.fireOpenFundShares(); }, "OpenFundShares"},
        {[&] { list.fireOpenFundStruct(); }, "OpenFundStruct"},
        {[&] { list.fireOpenFundDetail(); }, "OpenFundDetail"},
        {[&] { list.fireRMBRate(); }, "RMBRate"},
        {[&] { list.fireStockRelInfo(2); }, "StockRelInfo(2)"},
        {[&] { list.fireStockRelInfoList(5); }, "StockRelInfoList(5)"},
        {[&] { list.fireNewsList(); }, "NewsList"},
        {[&] { list.fireNewsClassEx(); }, "NewsClassEx"},
        {[&] { list.fireNewsCentent(); }, "NewsCentent"},
        {[&] { list.firePopMsg(); }, "PopMsg"},
        {[&] { list.fireImageAd(); }, "ImageAd"},
        {[&] { list.fireUserReg(-4); }, "UserReg(-4)"},
        {[&] { list.fireValidReg(6); }, "ValidReg(6)"},
        {[&] { list.firePcUserLogiin(); }, "PcUserLogiin"},
        {[&] { list.fireMobilePhone(); }, "MobilePhone"},
        {[&] { list.fireDelegateQueue(); }, "DelegateQueue"},
        {[&] { list.fireLevel2DDX(); }, "Level2DDX"},
        {[&] { list.fireLevel2DDY(); }, "Level2DDY"},
        {[&] { list.fireLevel2DDZ(); }, "Level2DDZ"},
        {[&] { list.fireLevel2Scatter(); }, "Level2Scatter"},
        {[&] { list.fireLevel2MinDDX(); }, "Level2MinDDX"},
        {[&] { list.fireLevel2MinDiffer(); }, "Level2MinDiffer"},
        {[&] { list.fireLevel2BuySellVol(); }, "Level2BuySellVol"},
        {[&] { list.fireNewMobileLogin(); }, "NewMobileLogin"},
        {[&] { list.fireStockScatter(); }, "StockScatter"},
        {[&] { list.fireCapitalLine(); }, "CapitalLine"},
        {[&] { list.fireIndexGX(); }, "IndexGX"},
        {[&] { list.fireCapitalInfo(); }, "CapitalInfo"},
        {[&] { list.fireLevel2BuySellInfo(); }, "Level2BuySellInfo"},
        {[&] { list.fireSelfSelOperation(-1); }, "SelfSelOperation(-1)"},
        {[&] { list.fireUpdate(timer); }, "Update"},
        {[&] { list.fireSendBegin(); }, "SendBegin"},
        {[&] { list.fireEndBegin(); }, "EndBegin"},
        {[&] { list.fireSwitchMin(); }, "SwitchMin"},
        {[&] { list.fireIndexBigInfo(); }, "IndexBigInfo"},
        {[&] { list.fireNoData(); }, "NoData"},
        {[&] { list.fireHomePage(); }, "HomePage"},
        {[&] { list.fireUserLevel(); }, "UserLevel"},
        {[&] { list.fireMobileSelfSel(1); }, "MobileSelfSel(1)"},
        {[&] { list.fireNameSelfSel(2); }, "NameSelfSel(2)"},
        {[&] { list.fireComPws(); }, "ComPws"},
        {[&] { list.fireCrmSelfStock(); }, "CrmSelfStock"},
        {[&] { list.fireScrollText(); }, "ScrollText"},
        {[&] { list.fireACCOUNTERR(); }, "ACCOUNTERR"},
        {[&] { list.fireBSPoint(); }, "BSPoint"},
        {[&] { list.fireDelegateInfo1003(); }, "DelegateInfo1003"},
        {[&] { list.fireProductCategroy(); }, "ProductCategroy"},
        {[&] { list.fireProductList(); }, "ProductList"},
        {[&] { list.fireSecurityStatic(); }, "SecurityStatic"},
        {[&] { list.fireSecurityDynamic(); }, "SecurityDynamic"},
        {[&] { list.fireSecurityMin(); }, "SecurityMin"},
        {[&] { list.fireSecurityMinVal(); }, "SecurityMinVal"},
        {[&] { list.fireSecurityQuery(); }, "SecurityQuery"},
        {[&] { list.fireScrollWML(); }, "ScrollWML"},
        {[&] { list.firePrompt(); }, "Prompt"},
        {[&] { list.fireLoginId(); }, "LoginId"},
        {[&] { list.fireSPoolConfig(); }, "SPoolConfig"},
        {[&] { list.fireSPoolStockList(); }, "SPoolStockList"},
        {[&] { list.fireSPoolList(); }, "SPoolList"},
        {[&] { list.fireSPoolNewer(); }, "SPoolNewer"},
        {[&] { list.fireSPoolMessageNote(); }, "SPoolMessageNote"},
        {[&] { list.fireUITextInfo(4); }, "UITextInfo(4)"},
        {[&] { list.fireList(3); }, "List(3)"},
        {[&] { list.fireSelfStock(6); }, "SelfStock(6)"},
        {[&] { list.fireInfoMineTime(); }, "InfoMineTime"},
        {[&] { list.fireStockEXRight(); }, "StockEXRight"},
        {[&] { list.fireAttentionTrendStock(); }, "AttentionTrendStock"},
        {[&] { list.fireAttentionTrendPlate(); }, "AttentionTrendPlate"},
        {[&] { list.fireServerTime(); }, "ServerTime"},
        {[&] { list.fireImportantIndex(); }, "ImportantIndex"},
        {[&] { list.fireZDJS(); }, "ZDJS"},
        {[&] { list.fireComService(); }, "ComService"},
        {[&] { list.fireSecurityStatic(&o, 2); }, "SecurityStaticTo(1,2)"},
        {[&] { list.fireSecurityDynamic(&o, 3); }, "SecurityDynamicTo(1,3)"},
        {[&] { list.fireOptionList(1); }, "OptionList(1)"},
        {[&] { list.fireOptionListFailed(7); }, "OptionListFailed(7)"},
        {[&] { list.fireUniversalCommonInterface(307, 3001); }, "UniversalCommonInterface(307,3001)"},
        {[&] { list.fireReqHttpData(&requester, QVariant(42), 10000, 1, QStringLiteral("u")); },
         "HttpData(10000,1)"},
        {[&] { list.fireReqHttpDataErr(&requester, 10001, QStringLiteral("v"), error, 0); }, "HttpDataErr(10001,0)"},
        {[&] { list.fireComm3006Data(QVariant(QVariantMap{{QStringLiteral("k"), 1}}), 1); }, "3006CommData(1)"},
        {[&] { list.fireSalesDepartment1004(); }, "SalesDepartmentInfo"},
    };
    // The size is written out so that a row lost from the table fails here; adding a row means
    // raising the number.
    EXPECT_EQ(cases.size(), 96u);  // every callback but the never-broadcast responseOptionListSucceed
    for (const auto& [fire, expected] : cases) {
        // Cleared before each row, so the comparison also catches an operation that makes a second
        // call besides the expected one.
        o.clear();
        fire();
        EXPECT_EQ(o.calls, QStringList{QString::fromUtf8(expected)});
    }
    // The object arguments arrive unchanged.
    list.fireUpdate(timer);
    // The recorded text shows only that Update was called, so the timer is compared by address.
    EXPECT_EQ(o.lastTimer, &timer);
    list.fireReqHttpData(&requester, QVariant(42), 10000, 1, QStringLiteral("u"));
    EXPECT_EQ(o.lastObject, &requester);
    EXPECT_EQ(o.lastJson, QVariant(42));
    EXPECT_EQ(o.lastUrl, QStringLiteral("u"));
    list.fireReqHttpDataErr(&requester, 10001, QStringLiteral("v"), error, 0);
    // The text of the error call has the number and flag only, so the error's code and the address
    // are checked on their own.
    EXPECT_EQ(o.lastError.code, 5);
    EXPECT_EQ(o.lastUrl, QStringLiteral("v"));
}

// The engine's list: an observer may outlive the engine (tests reset it).
class DataEngineObserverEngineTest : public EngineFixture {};

TEST_F(DataEngineObserverEngineTest, ObserverOutlivesTheEngine)
{
    auto observer = std::make_unique<RecordingObserver>(QStringLiteral("O"));
    engine()->observer->attachObserver(observer.get());
    EXPECT_TRUE(engine()->observer->contains(observer.get()));
    // Destroys the engine together with its list while the observer is still attached.
    DataEngine::resetInstance();
    observer.reset();  // must not touch the destroyed list
    // Asking for the engine again gives a new one, with the fixture's recorder listed. Its one
    // call shows that the new list works after the old observer's end.
    engine()->observer->fireNoData();
    EXPECT_EQ(recorder.calls, observedNames({"NoData"}));
}
