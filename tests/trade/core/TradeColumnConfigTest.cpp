// The column configuration store: the 142 pairs, reading configuration
// values, the merged first column of the option lists, and the request of
// a shorter configuration (12064).

#include "TradeTestSupport.h"

#include "trade/core/TradeColumnConfig.h"
#include "trade/core/TradeSessionBuffers.h"

#include <gtest/gtest.h>

#include <set>

using namespace trade;
using namespace tradetest;

namespace {

// The list replies whose columns the server configures.
constexpr int kColumnReplies[] = {
    11105, 11125, 11133, 11135, 11137, 11141, 11143, 11147, 11149, 11151, 11153, 11907, 11909, 11913,
    11917, 11925, 11927, 12025, 12029, 12051, 12075, 12087, 12093, 12097, 12099, 12123, 12127, 12131,
    12133, 12139, 12141, 12143, 12145, 12147, 12149, 12153, 12155, 12181, 12191, 12195, 12199, 12203,
    12211, 12225, 12227, 12243, 12249, 12253, 12255, 12285, 12287, 12291, 12295, 12301, 12315, 12319,
    12321, 12323, 12325, 12327, 12341, 12345, 12347, 12351, 12353, 12369, 12371, 12375, 12377, 12383,
    12389, 12391, 12395, 12397, 12399, 12401, 12403, 12407, 12411, 12417, 12419, 12423, 12427, 12431,
    12437, 12439, 12453, 12455, 12467, 12511, 12515, 12517, 12519, 12521, 12523, 12557, 12559, 12569,
    12573, 12575, 12577, 12579, 12581, 12587, 12589, 12591, 12599, 12601, 12605, 12611, 12615, 12617,
    12619, 12621, 12625, 12627, 12635, 12655, 12657, 12659, 12661, 12663, 12665, 12667, 12677, 12679,
    12693, 12697, 12699, 12703, 12705, 12707, 12709, 12711, 12727, 12775, 12777, 12779, 12815, 12817,
    12819, 13083,
};

QStringList list(std::initializer_list<const char16_t*> items)
{
    // Takes UTF-16 literals so that the Chinese titles in the tables can be written as they are.
    // Each has to end in a zero, as u"" literals do.
    QStringList out;
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

// Feeds one value to each reply number and then follows its pair by number, by field name and
// through clearing.
TEST(TradeColumnConfigTest, EveryListReplyHasAPairOfItsOwn)
{
    ASSERT_EQ(std::size(kColumnReplies), 142u);
    // The four-iterator form of std::equal also compares lengths, so a number added, dropped or
    // moved in columnReplies() fails here.
    EXPECT_TRUE(std::equal(std::begin(kColumnReplies), std::end(kColumnReplies),
                           TradeColumnConfig::columnReplies().begin(), TradeColumnConfig::columnReplies().end()));

    TradeColumnConfig store;
    // Holds the addresses of the lists, not their content. Two replies sharing a list would add
    // the same address twice and leave fewer than 2 * 142 = 284 entries.
    std::set<const QStringList*> lists;
    for (int number : kColumnReplies) {
        const QString n = QString::number(number);
        // A value reads: reply number, item count, then items of tag=title. For 11105 this is
        // "11105,1,1036=代码11105:,", which gives the title 代码11105 and the field 1036. With the
        // number in the title, a pair filled by another reply's value would be noticed.
        ASSERT_EQ(store.applyColumnConfig(n + QStringLiteral(",1,1036=代码") + n + QStringLiteral(":,")),
                  TradeColumnConfig::ConfigOutcome::Applied)
            << number;
        // as_const picks the const overload, whose pair points to the store's own lists; the
        // addresses gathered below depend on that.
        const TradeColumnConfig::ConstColumnPair pair = std::as_const(store).columnPair(number);
        ASSERT_TRUE(pair) << number;
        EXPECT_EQ(*pair.headers, QStringList{QStringLiteral("代码") + n}) << number;
        EXPECT_EQ(*pair.fields, QStringList{QStringLiteral("1036")}) << number;
        lists.insert(pair.headers);
        lists.insert(pair.fields);
    }
    EXPECT_EQ(lists.size(), 2 * 142u);  // no two replies share a list
    // The pairs are fields named after their numbers.
    EXPECT_EQ(store.Headers11105, QStringList{QStringLiteral("代码11105")});
    EXPECT_EQ(store.fields13083, QStringList{QStringLiteral("1036")});
    EXPECT_EQ(store.Headers12693, QStringList{QStringLiteral("代码12693")});
    // The change is made through the named setter and read back by number, which shows that both
    // reach the same list.
    store.setHeaders12693({QStringLiteral("产品")});
    EXPECT_EQ(*store.columnPair(12693).headers, QStringList{QStringLiteral("产品")});

    // 12441 has a pair that nothing fills; numbers the login asks for without a pair are ignored.
    EXPECT_TRUE(store.columnPair(12441));
    // 12441 is refused with NoPair just like numbers that have no pair, although columnPair finds
    // one for it. Its lists therefore have to be checked for staying empty as well.
    for (int number : {12441, 11165, 12241, 12299, 12613}) {
        EXPECT_EQ(store.applyColumnConfig(QString::number(number) + QStringLiteral(",1,1036=代码:,")),
                  TradeColumnConfig::ConfigOutcome::NoPair)
            << number;
    }
    EXPECT_TRUE(store.Headers12441.isEmpty());
    EXPECT_FALSE(store.columnPair(11165));

    // Filled by hand because applyColumnConfig does not touch this pair; otherwise the clearing
    // would have nothing to prove for it.
    store.Headers12441 = list({u"x"});
    store.fields12441 = list({u"1"});
    store.clearColumnConfig();
    for (int number : kColumnReplies) {
        EXPECT_TRUE(store.columnPair(number).headers->isEmpty()) << number;
        EXPECT_TRUE(store.columnPair(number).fields->isEmpty()) << number;
    }
    EXPECT_TRUE(store.Headers12441.isEmpty());
    EXPECT_TRUE(store.fields12441.isEmpty());
    // The loop above also filled the Reconfig lists of 12575 and 12587 with one unmerged column
    // each, so clearing has to reach these separate lists too.
    EXPECT_TRUE(store.Headers12575Reconfig.isEmpty());
    EXPECT_TRUE(store.fields12587Reconfig.isEmpty());
}

TEST(TradeColumnConfigTest, ConfigurationValuesAreReadAsTheServerWritesThem)
{
    struct Case {
        const char* name;
        QStringList values;
        int number;
        QStringList headers;
        QStringList fields;
    };
    // The count limits how many items are read, and an item without '=' uses up one of them:
    // "11135,3,1036=代码:,名称:,1037=名称:," gives two columns out of three items. An empty count reads
    // none. Values for one list add up, except for 12377, where a new value replaces the old.
    // After the colon one character is skipped whatever it is, a full-width comma included.
    const Case cases[] = {
        {"the colon and the character after it are dropped", list({u"11147,1,1036=证券代码: "}), 11147,
         list({u"证券代码"}), list({u"1036"})},
        {"a title keeps everything after the first '='", list({u"11147,1,1040=数量=股:,"}), 11147,
         list({u"数量=股"}), list({u"1040"})},
        {"two values for one list follow each other", list({u"11105,1,1028=币种:,", u"11105,1,1077=资金余额:,"}), 11105,
         list({u"币种", u"资金余额"}), list({u"1028", u"1077"})},
        {"the last value for 12377 wins", list({u"12377,1,1036=代码:,", u"12377,1,1037=名称:,"}), 12377,
         list({u"名称"}), list({u"1037"})},
        {"a count past the items ends with the value", list({u"11135,5,1036=代码:,1037=名称:,"}), 11135,
         list({u"代码", u"名称"}), list({u"1036", u"1037"})},
        {"a count short of the items", list({u"11135,1,1036=代码:,1037=名称:,"}), 11135, list({u"代码"}),
         list({u"1036"})},
        {"an item without '=' is skipped, the lists stay aligned", list({u"11135,3,1036=代码:,名称:,1037=名称:,"}),
         11135, list({u"代码", u"名称"}), list({u"1036", u"1037"})},
        {"the last item may lack its colon", list({u"11135,2,1036=代码:,1037=名称"}), 11135,
         list({u"代码", u"名称"}), list({u"1036", u"1037"})},
        {"the skipped character may be any character", list({u"11135,2,1036=代码:，1037=名称:，"}), 11135,
         list({u"代码", u"名称"}), list({u"1036", u"1037"})},
        {"a value without a comma carries nothing", list({u"11135", u"x,1,1036=代码:,"}), 11135, {}, {}},
        {"no count", list({u"11135,,1036=代码:,"}), 11135, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new store because repeated values for most lists are appended, and
        // columns of the case before would remain.
        TradeColumnConfig store;
        for (const QString& value : c.values)
            store.applyColumnConfig(value);
        EXPECT_EQ(*store.columnPair(c.number).headers, c.headers);
        EXPECT_EQ(*store.columnPair(c.number).fields, c.fields);
    }
}

// The merged column gets the tag 20000 and always goes to the front, wherever its two sources
// stood; the other columns keep their order.
TEST(TradeColumnConfigTest, OptionListsMergeTwoColumnsIntoTheFirst)
{
    struct Case {
        const char* name;
        QString value;
        int number;
        QStringList reconfigHeaders;
        QStringList reconfigFields;
    };
    // In the first case 1036, 2290, 2285, 1041 become 20000, 1036, 1041: both sources disappear
    // and one column takes their place. 12575, 12569 and 12581 merge 2290 with 2285, and 12587
    // merges 1037 with 2287. Both tags must be present, in either order; otherwise the columns are
    // carried over unchanged.
    const Case cases[] = {
        {"12575 name and code of the contract", QStringLiteral("12575,4,1036=代码:,2290=合约名称:,2285=合约编码:,1041=价格:,"),
         12575, list({u"合约名称编码", u"代码", u"价格"}), list({u"20000", u"1036", u"1041"})},
        {"12569", QStringLiteral("12569,2,2285=合约编码:,2290=合约名称:,"), 12569, list({u"合约名称编码"}),
         list({u"20000"})},
        {"12581", QStringLiteral("12581,3,2290=合约名称:,1060=数量:,2285=合约编码:,"), 12581,
         list({u"合约名称编码", u"数量"}), list({u"20000", u"1060"})},
        {"12587 code and name of the security", QStringLiteral("12587,3,1037=证券名称:,1060=数量:,2287=证券代码:,"), 12587,
         list({u"证券代码", u"数量"}), list({u"20000", u"1060"})},
        {"without 2285 nothing merges", QStringLiteral("12575,2,1036=代码:,2290=合约名称:,"), 12575,
         list({u"代码", u"合约名称"}), list({u"1036", u"2290"})},
        {"12587 ignores the contract ids", QStringLiteral("12587,2,2290=合约名称:,2285=合约编码:,"), 12587,
         list({u"合约名称", u"合约编码"}), list({u"2290", u"2285"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradeColumnConfig store;
        store.applyColumnConfig(c.value);
        EXPECT_EQ(*store.reconfigPair(c.number).headers, c.reconfigHeaders);
        EXPECT_EQ(*store.reconfigPair(c.number).fields, c.reconfigFields);
    }
    // The plain pair keeps every column.
    TradeColumnConfig store;
    // The same value fills both pairs, so the merge must work on its own lists and leave these
    // four columns and their order alone.
    store.applyColumnConfig(cases[0].value);
    EXPECT_EQ(store.fields12575, list({u"1036", u"2290", u"2285", u"1041"}));
    EXPECT_EQ(store.Headers12575, list({u"代码", u"合约名称", u"合约编码", u"价格"}));
    // Other lists have no Reconfig pair.
    EXPECT_FALSE(store.reconfigPair(12573));
}

// Logs the callback for 12065 and the general one in a single list, so a test can check which of
// them came first.
class ConfigObserver : public RecordingObserver {
public:
    using RecordingObserver::RecordingObserver;
    void response12065(int n, const QVariant&) override
    {
        ownLog.append(QStringLiteral("12065:") + QString::number(n));
    }
    void responseC(int n, const QVariant&) override { ownLog.append(QStringLiteral("C:") + QString::number(n)); }
};

// Requests need the session parts and an exchanged key before they can be sent. The observer is
// attached last, so ownLog starts out with nothing from the set-up.
class TradeColumnRequestTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->installSessionParts();
        exchangeKey();
        engine->observer.attachObserver(&observer);
    }
    ConfigObserver observer;
};

TEST_F(TradeColumnRequestTest, ConfigurationRequestSendsTheListOfItsMode)
{
    // The request carries this head between its number and tag 1325, so it is fetched from the
    // session for building the expected text.
    const QByteArray head = engine->sessionHead()->loginhead();
    struct Case {
        int type;
        QByteArray list;
    };
    // The leading number counts those that follow: 27 for type 1 and 32 for type 10. Adding or
    // removing a reply means changing it as well. 11165 is asked for although the store has no
    // pair for it.
    const Case cases[] = {
        {1, "27,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11125,12075,11149,"
            "11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12519"},
        {10, "32,12369,12371,12353,12321,12323,12325,12327,12253,12255,12093,12097,12099,12141,12133,12131,12139,"
             "12143,12123,12127,12029,12147,12149,11125,12051,12155,12153,12145,12243,11917,12453,12517,12515"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(engine->request12064(c.type));
        // The type is kept on the engine because the 12065 reply does not say which list was asked
        // for.
        EXPECT_EQ(engine->TYPE12065, c.type);
        // Takes the packets out of the sent queue, so each round sees only its own request and the
        // count of one holds.
        const QList<QByteArray> sent = takeSent();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(openSent(sent.first()), "8=QNV1.0\x01" "21004=12064" + head + "1325=" + c.list + "\x01");
    }
    // Type 11 is checked only by its count, which is also 32, and not number by number.
    ASSERT_TRUE(engine->request12064(11));
    EXPECT_TRUE(openSent(takeSent().first()).contains("1325=32,"));

    // Its reply reaches observers and leaves the store alone.
    engine->fields11147 = list({u"1036"});
    // The reply offers 1037 for 11147 in the form that applyColumnConfig accepts. fields11147 is
    // set to 1036 beforehand, so applying it would show in the last check.
    engine->ExplanFixString("8=QNV1.0\x01" "21004=12065\x01" "21000=1\x01" "21002=0\x01"
                            "1325=11147,1,1037=名称:,\x01" "21003=0\x01" "21001=1\x01");
    // The callback for 12065 must come before the general one, and both receive the reply number.
    EXPECT_EQ(observer.ownLog, (QStringList{QStringLiteral("12065:12065"), QStringLiteral("C:12065")}));
    EXPECT_EQ(engine->fields11147, list({u"1036"}));
}

} // namespace
