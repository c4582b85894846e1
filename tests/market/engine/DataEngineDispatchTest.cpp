#include "EngineTestSupport.h"

#include "platform/Clock.h"

using namespace qnvtest;

namespace {

QStringList sl(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// Any body a parser-less entry accepts; parsers of real types reject it.
const QByteArray kJunk = QByteArrayLiteral("x");

// Static data of "SH600000" (no name, all prices 0) and a live quote without
// futures fields or levels.
QByteArray staticQuote()
{
    return body([](WireWriter& w) {
        w.WriteNSString(QStringLiteral("SH600000"));
        w.WriteNSString(QString());
        w.WriteZeros(1 + 1 + 2 + 5 * 4);
    });
}

QByteArray dynamicQuote()
{
    return zeros(1 + 9 * 4 + 2 + 2);
}

// A refused market login: result 3, no rights.
QByteArray refusedLogin()
{
    QByteArray b = zeros(11);
    b[0] = 3;
    return b;
}

// What the catalogue promises for one type, answered with tag kind 1.
struct CatalogueCase {
    quint16 type;
    QByteArray body;         // a body the type's parser accepts
    QStringList whenParsed;  // callbacks after a fresh answer with that body
    QStringList whenEmpty;   // callbacks after an empty answer
};

std::vector<CatalogueCase> catalogue()
{
    QByteArray serverList = zeros(12);        // no servers, three empty texts, two flags
    QByteArray uiText = zeros(4);             // checksum 0, empty text
    QByteArray serverTime = body([](WireWriter& w) {
        w.WriteShortNum(2014);
        for (int v : {3, 2, 9, 7, 5})
            w.WriteByte(char(v));
    });
    return {
        {1000, serverList, sl({"ServerList(1)"}), {}},
        {1003, zeros(4), sl({"DelegateInfo1003"}), {}},
        {1004, zeros(2), sl({"SalesDepartmentInfo"}), {}},  // no cities
        {1902, zeros(1), sl({"CrmSelfStock"}), {}},
        {1903, zeros(2), sl({"ComService"}), {}},
        {1904, zeros(3), sl({"ComPws"}), {}},
        {2204, zeros(6), sl({"BuySell"}), {}},
        {2206, zeros(22), sl({"UpDown"}), {}},
        {2207, zeros(2), sl({"Index"}), sl({"Index"})},
        {2300, zeros(4), sl({"OpenFundStockList"}), {}},  // no rows, total 0
        {2301, zeros(4), sl({"OpenFundMemList"}), {}},
        {2310, zeros(6), sl({"OpenFundInfo"}), sl({"OpenFundInfo"})},  // empty code and name
        {2311, zeros(2), sl({"OpenFundTrend"}), sl({"OpenFundTrend"})},
        {2312, zeros(2), sl({"OpenFundHolderStock"}), sl({"OpenFundHolderStock"})},
        {2313, zeros(2), sl({"OpenFundShares"}), {}},
        {2314, zeros(2), sl({"OpenFundStruct"}), {}},
        {2315, zeros(2), sl({"OpenFundDetail"}), {}},  // an empty text
        {2600, zeros(4), sl({"StockRelInfo(1)"}), {}},  // an id without a text
        {2602, zeros(6), sl({"StockRelInfoList(1)"}), sl({"NoData"})},  // a page without texts
        {2902, zeros(4), sl({"ImageAd"}), {}},  // id 0: no advertisement
        {2903, zeros(1), sl({"UserReg(0)"}), {}},
        {2904, bytes({1}), sl({"ValidReg(1)"}), {}},
        {2907, kJunk, sl({"ACCOUNTERR"}), sl({"ACCOUNTERR"})},
        {2908, zeros(1), sl({"MobilePhone"}), {}},
        {2910, zeros(8), sl({"UserLevel"}), {}},
        {2911, zeros(1), sl({"MobileSelfSel(1)"}), {}},
        {2912, zeros(1), sl({"NameSelfSel(1)"}), {}},
        {2913, zeros(2), sl({"ScrollText"}), {}},
        {2915, zeros(18), sl({"Level2BuySellInfo"}), {}},  // no ten-level book held: ignored
        {2917, zeros(16), sl({"DelegateQueue"}), {}},
        // No K-line is held, so the daily Level-2 series are not taken.
        {2918, zeros(2), {}, {}},
        {2919, zeros(2), {}, {}},
        {2920, zeros(2), {}, {}},
        {2922, zeros(2), sl({"Level2MinDDX"}), sl({"Level2MinDDX"})},  // kind 1, no series to merge into
        {2923, zeros(2), sl({"Level2MinDiffer"}), sl({"Level2MinDiffer"})},
        {2924, zeros(2), sl({"Level2BuySellVol"}), sl({"Level2BuySellVol"})},
        {2927, zeros(12), sl({"StockScatter"}), {}},
        {2928, zeros(2), sl({"CapitalLine"}), {}},  // no K-line: not parsed, still broadcast
        {2929, zeros(2), sl({"IndexGX"}), sl({"NoData"})},
        {2930, zeros(54), sl({"CapitalInfo"}), {}},
        {2931, zeros(24), sl({"Level2Scatter"}), sl({"Level2Scatter"})},
        {2932, zeros(4), sl({"IndexBigInfo"}), {}},
        {2933, zeros(2), sl({"BSPoint"}), {}},
        {2936, refusedLogin(), sl({"NewMobileLogin"}), {}},
        {2937, zeros(2), sl({"ProductCategroy"}), {}},
        {2938, zeros(4), sl({"ProductList"}), {}},
        {2939, staticQuote(), sl({"SecurityStatic", "SwitchMin"}), sl({"NoData"})},
        {2940, dynamicQuote(), sl({"SecurityDynamic"}), {}},
        {2941, zeros(7), sl({"SecurityMin"}), sl({"NoData"})},  // no ticks
        {2942, zeros(7), sl({"SecurityMinVal"}), {}},  // kind 1, nothing kept to merge into
        {2943, zeros(2), sl({"SecurityQuery"}), {}},   // no matches
        {2944, zeros(3), sl({"Kline"}), {}},
        {2945, kJunk, sl({"ScrollWML"}), {}},
        {2947, zeros(2), sl({"Prompt"}), {}},
        {2948, zeros(6), sl({"LoginId"}), {}},
        {2949, zeros(2), sl({"SPoolConfig"}), {}},
        {2950, zeros(10), sl({"SPoolStockList"}), sl({"NoData"})},
        {2951, zeros(11), sl({"SPoolList"}), sl({"NoData"})},
        {2952, zeros(10), sl({"SPoolNewer"}), {}},
        {2953, zeros(1), sl({"SPoolMessageNote"}), {}},
        {2954, uiText, sl({"UITextInfo(1)"}), {}},
        // Kind 1 is the first page of a long self-selected list: with none
        // asked for, a well-formed answer only ends its request. An empty
        // answer of any kind but 2 means "no data".
        {2955, body([](WireWriter& w) {
             for (int v : {107, 0x1FD, 0, 0})  // kind, mask, total, no rows
                 w.WriteUnsignedShortNum(quint16(v));
         }),
         {}, sl({"NoData"})},
        {2957, zeros(4), sl({"InfoMineTime"}), {}},
        {2958, zeros(2), sl({"StockEXRight"}), {}},
        {2960, zeros(5), sl({"AttentionTrendStock"}), sl({"NoData"})},  // kind 1: a merge of no points
        {2962, zeros(7), sl({"AttentionTrendPlate"}), sl({"NoData"})},
        {2963, serverTime, sl({"ServerTime"}), {}},
        {2964, zeros(4), sl({"ImportantIndex"}), {}},
        // Kind 1 continues a rise/fall series; with no first page held it is dropped.
        {2965, zeros(2), {}, {}},
        {2987, zeros(8), sl({"OptionList(1)"}), sl({"OptionListFailed(1)"})},  // mask 0, no rows
    };
}

} // namespace

class DataEngineDispatchTest : public EngineFixture {
protected:
    // Feeds one answer of the type with kind 1 and the current sequence,
    // its request pending, and returns the callbacks it gave.
    QStringList answerOnce(quint16 type, const QByteArray& payload, int kind = 1)
    {
        engine()->bUserStatus = 1;  // lets each account-error notice through once
        recorder.clear();
        addPending(type);
        feed(answer(type, payload, freshTag(kind)));
        return recorder.calls;
    }
};

TEST_F(DataEngineDispatchTest, EveryCatalogueTypeReachesItsParserAndCallback)
{
    for (const CatalogueCase& c : catalogue()) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(answerOnce(c.type, c.body), c.whenParsed);
        EXPECT_FALSE(pendingIds().contains(c.type));
        EXPECT_EQ(answerOnce(c.type, QByteArray()), c.whenEmpty);
        EXPECT_FALSE(pendingIds().contains(c.type)) << "an empty answer always ends its request";
    }
}

TEST_F(DataEngineDispatchTest, ParserThatRejectsTheBodyGivesNoCallback)
{
    for (quint16 type : {1000, 1003, 1004, 1903, 1904, 2902, 2910, 2913, 2948,
                         2204, 2206, 2207, 2936, 2937, 2938, 2939, 2940, 2941, 2942, 2943,
                         2954, 2957, 2963}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(answerOnce(type, kJunk), QStringList());
        EXPECT_FALSE(pendingIds().contains(type));
    }
}

TEST_F(DataEngineDispatchTest, EmptySortedListOfKindTwoIsSilent)
{
    EXPECT_EQ(answerOnce(2955, QByteArray(), 2), QStringList());
    EXPECT_EQ(answerOnce(2955, QByteArray(), 0), sl({"NoData"}));
}

TEST_F(DataEngineDispatchTest, StaleAnswersOfSequencedTypes)
{
    struct Case {
        quint16 type;
        QByteArray body;
        QStringList callbacks;  // what a stale answer still gives
        bool pendingKept;
    };
    const Case cases[] = {
        {2204, zeros(6), {}, true},
        {2206, zeros(22), {}, true},
        {2939, kJunk, {}, true},
        {2940, kJunk, {}, true},
        {2941, kJunk, {}, true},
        {2942, kJunk, {}, true},
        {2944, kJunk, {}, false},
        {2922, kJunk, sl({"Level2MinDDX"}), false},
        {2923, kJunk, sl({"Level2MinDiffer"}), false},
        {2924, kJunk, sl({"Level2BuySellVol"}), false},
        // Types that do not look at the sequence.
        {2207, zeros(2), sl({"Index"}), false},
        {2945, kJunk, sl({"ScrollWML"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        recorder.clear();
        addPending(c.type);
        feed(answer(c.type, c.body, staleTag()));
        EXPECT_EQ(recorder.calls, c.callbacks);
        EXPECT_EQ(pendingIds().contains(c.type), c.pendingKept);
        NetDataComm::Instance()->clearRequestObserver(c.type);
    }
}

TEST_F(DataEngineDispatchTest, StaleEmptyStaticQuoteStillEndsTheRequestWithNoData)
{
    addPending(2939);
    feed(answer(2939, QByteArray(), staleTag()));
    EXPECT_EQ(recorder.calls, sl({"NoData"}));
    EXPECT_FALSE(pendingIds().contains(2939));
}

TEST_F(DataEngineDispatchTest, PendingRequestsAreDroppedAtTheirTypesMoment)
{
    // Whether the request is still pending when the callback runs.
    struct Case {
        quint16 type;
        QByteArray body;
        bool pendingInCallback;
    };
    const Case cases[] = {
        {2207, zeros(2), false},  // dropped first
        {2206, zeros(22), false}, // after the parse
        {2939, staticQuote(), false},
        {2940, dynamicQuote(), false},
        {2941, zeros(7), true},   // after the callback
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::optional<bool> seen;
        recorder.onCall = [&](const QString&) {
            if (!seen)
                seen = pendingIds().contains(c.type);
        };
        answerOnce(c.type, c.body);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(*seen, c.pendingInCallback);
        EXPECT_FALSE(pendingIds().contains(c.type));
    }
}

TEST_F(DataEngineDispatchTest, BlockStartingWithAZeroTagIsIgnoredWhole)
{
    addPending(2207);
    feed({answer(2207, zeros(2), quint8(0)), answer(2207, zeros(2), freshTag())});
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(pendingIds().contains(2207));
    feed(QByteArray());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DataEngineDispatchTest, SequenceIsReadOncePerBlock)
{
    const quint8 tag = freshTag();
    // A callback that sends a new static-quote request renews the sequence.
    recorder.onCall = [](const QString& call) {
        if (call == QStringLiteral("Index"))
            NetDataComm::Instance()->builderSpecTag();
    };
    feed({answer(2207, zeros(2), tag), answer(2939, staticQuote(), tag)});
    EXPECT_EQ(recorder.calls, sl({"Index", "SecurityStatic", "SwitchMin"}));

    recorder.clear();
    recorder.onCall = nullptr;
    feed(answer(2939, staticQuote(), tag));
    EXPECT_TRUE(recorder.calls.isEmpty()) << "the next block sees the new sequence";
}

TEST_F(DataEngineDispatchTest, AccountErrorNoticeIsBroadcastOnceUntilTheStatusChanges)
{
    engine()->bUserStatus = 0;
    feed({answer(2907, QByteArray(), freshTag()), answer(2907, kJunk, freshTag())});
    EXPECT_EQ(recorder.calls, sl({"ACCOUNTERR"}));
    EXPECT_EQ(engine()->bUserStatus, 2);

    feed(answer(2907, QByteArray(), freshTag()));
    EXPECT_EQ(recorder.count(QStringLiteral("ACCOUNTERR")), 1);

    engine()->bUserStatus = 1;
    feed(answer(2907, QByteArray(), freshTag()));
    EXPECT_EQ(recorder.count(QStringLiteral("ACCOUNTERR")), 2);
}

TEST_F(DataEngineDispatchTest, EmptyInterfaceTextDuringTheRiskTipShowsTheNewsLater)
{
    FakeClock clock;
    engine()->isRisktipBegin = false;
    feed(answer(2954, QByteArray(), freshTag()));
    clock.advance(1);
    EXPECT_EQ(app.showNewsInfoCalls, 0);

    engine()->isRisktipBegin = true;
    feed({answer(2954, QByteArray(), freshTag()), answer(2954, QByteArray(), freshTag())});
    clock.advance(0.05);
    EXPECT_EQ(app.showNewsInfoCalls, 0);
    clock.advance(0.06);
    EXPECT_EQ(app.showNewsInfoCalls, 2);  // once per packet
    EXPECT_TRUE(recorder.calls.isEmpty());

    // The engine gone first: the delayed call is dropped, not run on it.
    feed(answer(2954, QByteArray(), freshTag()));
    DataEngine::resetInstance();
    clock.advance(1);
    EXPECT_EQ(app.showNewsInfoCalls, 2);
}

TEST_F(DataEngineDispatchTest, MarketLoginAnswerIsIgnoredWhileTheLoginStatusIsOne)
{
    engine()->nLoginStatus = 1;
    engine()->isSuccessLogin = true;
    EXPECT_EQ(answerOnce(2936, refusedLogin()), QStringList());
    EXPECT_TRUE(engine()->isSuccessLogin) << "not parsed";
    EXPECT_FALSE(pendingIds().contains(2936));

    engine()->nLoginStatus = 0;
    EXPECT_EQ(answerOnce(2936, refusedLogin()), sl({"NewMobileLogin"}));
    EXPECT_FALSE(engine()->isSuccessLogin);
}

TEST_F(DataEngineDispatchTest, CallbackArgumentsComeFromTheEngineFields)
{
    engine()->regresult = 5;
    engine()->vaild_uservaild = -3;
    EXPECT_EQ(answerOnce(2903, bytes({6})), sl({"UserReg(6)"}));
    EXPECT_EQ(answerOnce(2904, bytes({3})), sl({"ValidReg(3)"}));
    EXPECT_EQ(answerOnce(2600, zeros(4), 6), sl({"StockRelInfo(6)"}));
    EXPECT_EQ(answerOnce(2954, zeros(4), 0), sl({"UITextInfo(0)"}));
}

TEST_F(DataEngineDispatchTest, UniversalPacketsGoToTheirEnvelopeParser)
{
    // Result 1: no sub-item; the broadcast carries sub-type 0 and the type.
    EXPECT_EQ(answerOnce(3000, bytes({1})), sl({"UniversalCommonInterface(0,3000)"}));
    EXPECT_FALSE(pendingIds().contains(3000));
    EXPECT_EQ(answerOnce(3199, bytes({0})), sl({"UniversalCommonInterface(0,3199)"}));
    // Empty: only the pending request goes.
    EXPECT_EQ(answerOnce(3001, QByteArray()), QStringList());
    EXPECT_FALSE(pendingIds().contains(3001));
    // 3006 has a parser of its own.
    EXPECT_EQ(answerOnce(3006, bytes({2, '{', '}'})), sl({"3006CommData(1)"}));
    EXPECT_FALSE(pendingIds().contains(3006));
}

TEST_F(DataEngineDispatchTest, UnknownTypesOnlyEndTheirRequest)
{
    EXPECT_EQ(answerOnce(2500, kJunk), QStringList());
    EXPECT_FALSE(pendingIds().contains(2500));
    EXPECT_EQ(answerOnce(3200, kJunk), QStringList());
    EXPECT_EQ(answerOnce(0, kJunk), QStringList());
    EXPECT_EQ(answerOnce(0, QByteArray()), sl({"NoData"}));
}

TEST_F(DataEngineDispatchTest, LongHeaderPacketsAreWalkedPast)
{
    AnswerOptions longForm;
    longForm.tag = freshTag();
    longForm.longHeader = true;
    feed({answer(2945, QByteArray(70000, 'w'), longForm), answer(2207, zeros(2), freshTag())});
    EXPECT_EQ(recorder.calls, sl({"ScrollWML", "Index"}));
}

TEST_F(DataEngineDispatchTest, PacketsReachingPastTheBlockAreNotRouted)
{
    AnswerOptions lying;
    lying.tag = freshTag();
    lying.declaredLength = 50;
    addPending(2945);
    // A good packet, then one that claims more body than the block holds.
    feed({answer(2207, zeros(2), freshTag()), answer(2945, kJunk, lying)});
    EXPECT_EQ(recorder.calls, sl({"Index"}));
    EXPECT_TRUE(pendingIds().contains(2945));

    // A header cut short, and a long header that claims 4 GiB.
    recorder.clear();
    feed(answer(2207, zeros(2), freshTag()) + answer(2945, kJunk, freshTag()).left(4));
    AnswerOptions huge;
    huge.tag = freshTag();
    huge.longHeader = true;
    huge.declaredLength = 0xFFFFFFFFu;
    feed(answer(2945, kJunk, huge));
    EXPECT_EQ(recorder.calls, sl({"Index"}));

    // Every cut of a good two-packet block routes the whole packets only.
    const QByteArray block = answer(2207, zeros(2), freshTag()) + answer(2963, zeros(7), freshTag());
    for (int cut = 1; cut < block.size(); ++cut) {
        recorder.clear();
        feed(block.left(cut));
        const int expected = cut >= 9 ? 1 : 0;
        EXPECT_EQ(recorder.calls.size(), expected) << "cut at " << cut;
    }
}
