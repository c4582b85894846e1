// The trade kit's pieces that every business area takes: the account
// choice policies, the code field's rule, the request types by function,
// the detail text of a record, the form checks as rows, the code a look-up
// found, and the one-order-at-a-time guard whose outstanding orders each
// take their late reply once and whose confirmation sends one order at a
// time, the form base that takes only the replies of its own orders, and
// the screen of one list type.

#include "platform/ui/AlertView.h"
#include "trade/core/DataTable.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/OrderSubmission.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/StockListScreen.h"
#include "ui/trade-kit/TradeForm.h"

#include "../../platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

namespace {

using entrust::AccountPolicy;

TEST(TradeKit, AccountPoliciesChooseARowThatHasAnAccount)
{
    const QStringList markets{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3")};
    const QStringList flags{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
    struct Case {
        const char* name;
        AccountPolicy policy;
        QStringList flags;
        const char* market;
        int current;
        qsizetype accounts;
        int expected;
    } cases[] = {
        {"flagged first", AccountPolicy::FlaggedFirst, flags, "3", 0, 4, 2},
        {"first match", AccountPolicy::FirstMatch, flags, "3", 0, 4, 1},
        {"last match", AccountPolicy::LastMatch, flags, "3", 0, 4, 3},
        {"first match, none of the market: unchanged", AccountPolicy::FirstMatch, flags, "9", 3, 4, 3},
        {"last match, none of the market: unchanged", AccountPolicy::LastMatch, flags, "9", 1, 4, 1},
        {"flagged first, none of the market: account 0", AccountPolicy::FlaggedFirst, flags, "9", 3, 4, 0},
        // The account list shorter than the market types: no account there.
        {"last match beyond the accounts", AccountPolicy::LastMatch, flags, "3", 0, 3, -1},
        {"flagged row beyond the accounts", AccountPolicy::FlaggedFirst, flags, "3", 0, 2, -1},
        {"unchanged row beyond the accounts", AccountPolicy::FirstMatch, flags, "9", 3, 2, -1},
        {"no accounts at all", AccountPolicy::FlaggedFirst, flags, "2", 0, 0, -1},
        // A flag list shorter than the rows: a missing flag is not "1".
        {"short flag list", AccountPolicy::FlaggedFirst, {QStringLiteral("0"), QStringLiteral("0")}, "3", 0, 4, 1},
        {"flag of a later row only", AccountPolicy::FlaggedFirst,
         {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}, "3", 0, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entrust::chooseAccount(c.policy, markets, c.flags, QString::fromLatin1(c.market), c.current,
                                         c.accounts),
                  c.expected);
    }
    EXPECT_TRUE(entrust::isAccountRow(1, {2, 3}));
    EXPECT_FALSE(entrust::isAccountRow(2, {3, 2}));
    EXPECT_FALSE(entrust::isAccountRow(-1, {3}));
}

TEST(TradeKit, CodeFieldLooksUpAWholeCodeWhileEdited)
{
    struct Case {
        const char* text;
        bool editing;
        int length;
        int cut;
        bool clear;
        bool lookUp;
        const char* code;
    } cases[] = {
        {"", true, 6, 6, false, false, ""},
        {"6", true, 6, 6, true, false, ""},
        {"60000", true, 6, 6, true, false, ""},
        {"600000", true, 6, 6, false, true, "600000"},
        {"600000", false, 6, 6, false, false, ""},      // set from code: no look-up
        {"6000001", true, 6, 6, true, true, "600000"},   // pasted: cut to six
        {"6000001", false, 6, 6, true, false, ""},
        {"83010", true, 5, 5, false, true, "83010"},     // a five-character code field
        {"8301012", true, 5, 9, true, true, "8301012"},  // cut wider than the length
        {"ABCDEFGHIJK", true, 6, 9, true, true, "ABCDEFGHI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.editing ? " editing" : ""));
        const entrust::CodeEdit edit =
            entrust::codeEdit(QString::fromLatin1(c.text), c.editing, c.length, c.cut);
        EXPECT_EQ(edit.clear, c.clear);
        EXPECT_EQ(edit.lookUp, c.lookUp);
        EXPECT_EQ(edit.code, QString::fromLatin1(c.code));
    }
}

// The check that keeps two screens off one type number of a function.
static_assert(replytype::detail::distinct({3, 6, 20, 21}));
static_assert(!replytype::detail::distinct({3, 6, 3}));
static_assert(!replytype::detail::distinct({7, 7}));
static_assert(replytype::detail::distinct({}));

ListNormal record(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    ListNormal row;
    for (const auto& [tag, value] : fields) {
        row.WTHead.append(QString::fromLatin1(tag));
        row.WTField.append(QString::fromUtf8(value));
    }
    return row;
}

TEST(TradeKit, DetailTextFollowsTheColumnsAndNamesTheCurrency)
{
    const QStringList tags{QStringLiteral("1036"), QStringLiteral("1028"), QStringLiteral("1221"),
                           QStringLiteral("1100"), QStringLiteral("1214"), QStringLiteral("1096"),
                           QStringLiteral("1026")};
    const QStringList titles{QStringLiteral("证券代码"), QStringLiteral("货币"), QStringLiteral("合约编号"),
                             QStringLiteral("币种"), QStringLiteral("撤单标志"), QStringLiteral("分红方式"),
                             QStringLiteral("业务类别")};
    struct Case {
        const char* name;
        ListNormal row;
        const char* text;
    } cases[] = {
        {"every column, in column order", record({{"1221", "HY1"}, {"1036", "600000"}, {"1028", "0"}}),
         "证券代码: 600000\n货币: 人民币\n合约编号: HY1\n"},
        {"a missing tag gives no line", record({{"1036", "600000"}}), "证券代码: 600000\n"},
        {"a tag twice gives two lines", record({{"1221", "HY1"}, {"1221", "HY2"}}), "合约编号: HY1\n合约编号: HY2\n"},
        {"a column titled 币种 is named too", record({{"1100", "2"}}), "币种: 港币\n"},
        {"coded values by name, as the lists show them",
         record({{"1036", "600000"}, {"1214", "1"}, {"1096", "4"}, {"1026", "0"}}),
         "证券代码: 600000\n撤单标志: 可撤\n分红方式: 红利再投\n业务类别: 买入\n"},
        {"an unknown currency stays", record({{"1028", "9"}}), "货币: 9\n"},
        {"a tag of no column", record({{"9999", "x"}}), ""},
        {"a tag without its value", ListNormal{{QStringLiteral("1036")}, {}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tradekit::detailText(c.row, tags, titles), QString::fromUtf8(c.text));
    }
    // The NEEQ lists name their own order kinds.
    EXPECT_EQ(tradekit::detailText(record({{"1026", "81"}}), tags, titles, WTRow::EntrustNames::Neeq),
              QStringLiteral("业务类别: 限价买入\n"));
}

// A form's waiting alert slot, as the kit uses it.
struct FormSlot {
    AlertView* message() const { return m_message.data(); }
    void setMessage(AlertView* alert) { m_message = alert; }
    QPointer<AlertView> m_message;
};

class OrderSubmissionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
    }
    static int shown(const QString& text)
    {
        int n = 0;
        for (AlertView* alert : AlertView::visibleAlerts())
            n += alert->message() == text ? 1 : 0;
        return n;
    }
    FormSlot form;
    tradekit::OrderSubmission submission{form, nullptr, 15.0};
};

TEST_F(OrderSubmissionTest, EachOrderSentTakesOneReplyAfterTimeOutOrGivingUp)
{
    const tradekit::OrderTexts& texts = tradekit::dayOrderTexts();
    // Pending until the time-out; the order stays outstanding.
    submission.begin();
    submission.sent(true);
    EXPECT_TRUE(submission.isPending());
    EXPECT_TRUE(submission.isTimerRunning());
    EXPECT_EQ(shown(texts.waiting), 1);
    submission.timeOut();
    EXPECT_FALSE(submission.isPending());
    EXPECT_EQ(shown(texts.waiting), 0);
    EXPECT_EQ(shown(texts.timedOut), 1);
    EXPECT_EQ(submission.outstanding(), 1);
    // A second time-out shows nothing more.
    submission.timeOut();
    EXPECT_EQ(shown(texts.timedOut), 1);

    // A second order, given up by the customer.
    submission.begin();
    submission.sent(true);
    // The customer's "返回" closes the alert, which then tells the form.
    form.message()->dismissWithClickedButtonIndex(0, false);
    submission.giveUp();
    EXPECT_FALSE(submission.isPending());
    EXPECT_EQ(shown(texts.sentOnly), 1);
    EXPECT_EQ(submission.outstanding(), 2);

    // Both replies come: each is taken once, a third is not the form's.
    EXPECT_TRUE(submission.settle());
    EXPECT_TRUE(submission.settle());
    EXPECT_FALSE(submission.settle());
    EXPECT_EQ(submission.outstanding(), 0);

    // An order refused before sending leaves nothing outstanding.
    submission.begin();
    submission.sent(false);
    uitest::drain();
    EXPECT_FALSE(submission.isPending());
    EXPECT_EQ(shown(texts.waiting), 0);
    EXPECT_FALSE(submission.settle());
}

TEST_F(OrderSubmissionTest, TheReplyOfThePendingOrderEndsTheWait)
{
    submission.begin();
    submission.sent(true);
    ASSERT_NE(form.message(), nullptr);
    EXPECT_TRUE(submission.isWaitingAlert(*form.message()));
    EXPECT_TRUE(submission.settle());
    EXPECT_FALSE(submission.isPending());
    EXPECT_FALSE(submission.isTimerRunning());
    EXPECT_EQ(form.message(), nullptr);
    // The time-out of an answered order says nothing.
    submission.timeOut();
    EXPECT_EQ(shown(tradekit::dayOrderTexts().timedOut), 0);
}

TEST_F(OrderSubmissionTest, OnlyTheConfirmationsYesSendsAndNeverTwiceAtOnce)
{
    int sends = 0;
    const auto send = [&sends] {
        ++sends;
        return true;
    };
    AlertView confirmation(QStringLiteral("确认"), QString(), nullptr, QStringLiteral("返回"), {QStringLiteral("确定")});
    AlertView other(QStringLiteral("提示"), QString(), nullptr, QStringLiteral("返回"));
    // Another alert is not the confirmation; its "返回" sends nothing.
    EXPECT_FALSE(submission.confirmed(other, &confirmation, 1, send));
    EXPECT_TRUE(submission.confirmed(confirmation, &confirmation, 0, send));
    EXPECT_EQ(sends, 0);
    EXPECT_FALSE(submission.isPending());
    // "确定" sends once; a second "确定" (or Return) while it waits does not.
    EXPECT_TRUE(submission.confirmed(confirmation, &confirmation, 1, send));
    EXPECT_TRUE(submission.confirmed(confirmation, &confirmation, 1, send));
    EXPECT_FALSE(submission.place(send));
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(submission.outstanding(), 1);
    // After the reply the next order goes.
    EXPECT_TRUE(submission.settle());
    EXPECT_TRUE(submission.place(send));
    EXPECT_EQ(sends, 2);
    // A request refused before sending ends the order at once.
    EXPECT_TRUE(submission.settle());
    EXPECT_TRUE(submission.place([] { return false; }));
    EXPECT_FALSE(submission.isPending());
    EXPECT_EQ(submission.outstanding(), 0);
}

// A form whose order road the test drives.
class ReplyForm : public tradekit::TradeForm {
public:
    ReplyForm() : tradekit::TradeForm(QStringLiteral("ReplyForm"), QStringLiteral("委托"), 0) {}
    void iconAction() override {}
    bool send() { return m_submission.place([] { return true; }, true); }
    using tradekit::TradeForm::contractReply;
    using tradekit::TradeForm::messageReply;
    using tradekit::TradeForm::orderAccepted;

protected:
    bool sendOrder() override { return true; }
};

TEST_F(OrderSubmissionTest, AFormTakesOnlyTheRepliesOfItsOwnOrders)
{
    const QString refusal = QStringLiteral("可用资金不足");
    TradeDataEngine::Instance()->Str21009 = refusal;
    ReplyForm replying;
    // With nothing outstanding no reply is the form's.
    EXPECT_FALSE(replying.orderAccepted(true, true));
    EXPECT_FALSE(replying.orderAccepted(true, false));
    ASSERT_TRUE(replying.send());
    // A reply of another request type leaves the order outstanding.
    EXPECT_FALSE(replying.orderAccepted(false, true));
    EXPECT_FALSE(replying.orderAccepted(false, false));
    EXPECT_EQ(replying.outstandingOrders(), 1);
    EXPECT_EQ(shown(refusal), 0);
    // The refusal settles the order and shows the engine's text.
    EXPECT_FALSE(replying.orderAccepted(true, false));
    EXPECT_EQ(replying.outstandingOrders(), 0);
    EXPECT_EQ(shown(refusal), 1);
    // The acceptance settles the next one and is the form's to show.
    ASSERT_TRUE(replying.send());
    EXPECT_TRUE(replying.orderAccepted(true, true));
    EXPECT_EQ(replying.outstandingOrders(), 0);
    EXPECT_EQ(shown(refusal), 1);
    TradeDataEngine::Instance()->Str21009.clear();
}

TEST_F(OrderSubmissionTest, AnOrderFunctionsReplyPairShowsTheRefusalOrTheResult)
{
    const QString refusal = QStringLiteral("委托失败");
    TradeDataEngine::Instance()->Str21009 = refusal;
    const QString plain = QStringLiteral("  委托请求提交成功。");
    struct Case {
        const char* name;
        int number;      // 12018 the refusal, 12019 the acceptance
        bool ours;
        bool message;    // messageReply instead of contractReply
        const char* text;  // the contract number or the server's message
        bool taken;      // a number of the pair
        int outstanding; // after the reply
        QString shown;   // the alert, if any
    };
    const Case cases[] = {
        {"another function's reply", 12020, true, false, "88", false, 1, QString()},
        {"the number before the pair", 12017, true, false, "88", false, 1, QString()},
        {"another form's order", 12019, false, false, "88", true, 1, QString()},
        {"refused", 12018, true, false, "88", true, 0, refusal},
        {"accepted with a contract", 12019, true, false, "88", true, 0, QStringLiteral("  委托请求提交成功。合同号为：88")},
        {"accepted without a contract", 12019, true, false, "", true, 0, plain},
        {"accepted with a message", 12019, true, true, "已受理", true, 0, QStringLiteral("已受理")},
        {"accepted without a message", 12019, true, true, "", true, 0, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyForm replying;
        ASSERT_TRUE(replying.send());
        const QString text = QString::fromUtf8(c.text);
        const bool taken = c.message ? replying.messageReply(c.number, 12018, c.ours, text)
                                     : replying.contractReply(c.number, 12018, c.ours, text);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(replying.outstandingOrders(), c.outstanding);
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        if (c.shown.isNull()) {
            EXPECT_TRUE(alerts.isEmpty());
        } else {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts.first()->message(), c.shown);
        }
        for (AlertView* alert : alerts)
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
    }
    TradeDataEngine::Instance()->Str21009.clear();
}

// A form whose confirmed declaration only goes out: nothing waits for it.
class DeclaringForm : public tradekit::TradeForm {
public:
    DeclaringForm() : tradekit::TradeForm(QStringLiteral("DeclaringForm"), QStringLiteral("申报"), 0)
    {
        setWaitsForReply(false);
    }
    void iconAction() override { confirm(QStringLiteral("提示信息"), QStringLiteral("   是否确认申报？")); }
    int sends = 0;

protected:
    bool sendOrder() override
    {
        ++sends;
        return true;
    }
};

TEST_F(OrderSubmissionTest, AFormThatWaitsForNoReplySendsAtEachYesWithoutAWaitingAlert)
{
    DeclaringForm declaring;
    declaring.iconAction();
    ASSERT_NE(declaring.alertMsg(), nullptr);
    declaring.clickedButtonAtIndex(*declaring.alertMsg(), 0);
    EXPECT_EQ(declaring.sends, 0);
    for (int sends = 1; sends <= 2; ++sends) {
        declaring.iconAction();
        declaring.clickedButtonAtIndex(*declaring.alertMsg(), 1);
        EXPECT_EQ(declaring.sends, sends);
        EXPECT_FALSE(declaring.isOrderPending());
        EXPECT_EQ(declaring.outstandingOrders(), 0);
        EXPECT_EQ(shown(tradekit::dayOrderTexts().waiting), 0);
    }
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    uitest::drain();
}

TEST(TradeKit, FormChecksShowTheFirstRowThatFails)
{
    using namespace tradekit::checktext;
    EXPECT_EQ(tradekit::firstFailure({{false, missing(u"股票代码")},
                                      {true, wholeCode(u"股票代码", 6)},
                                      {true, noAccount()}}),
              QStringLiteral("  股票代码须为完整 6 位。"));
    EXPECT_TRUE(tradekit::firstFailure({{false, missing(u"数量")}}).isEmpty());
    EXPECT_EQ(fullLength(u"基金代码", 6), QStringLiteral("  基金代码必须为完整的6位。"));
    EXPECT_EQ(missing(u"还款金额"), QStringLiteral("  还款金额必须填写。"));
}

// A list of which only type 2 has a kind, on a screen opened as type 2.
const StockListKind* typeTwoKind(int listType)
{
    static const StockListKind kind = [] {
        StockListKind k;
        k.showType = 2;
        k.reply = 12659;
        k.title = QStringLiteral("当日委托");
        return k;
    }();
    return listType == 2 ? &kind : nullptr;
}

class TypeTwoList : public WTStockListView {
public:
    TypeTwoList(const RectF& frame, ViewController* controller, int listType)
        : WTStockListView(frame, controller, typeTwoKind(listType))
    {
    }
};

class TypeTwoScreen : public TypedStockListScreen<WTViewBaseController, TypeTwoList> {
public:
    TypeTwoScreen() : TypedStockListScreen(2) {}

protected:
    const StockListKind* listKind(int listType) const override { return typeTwoKind(listType); }
};

TEST(TradeKit, ATypedListScreenLaysTheListOfItsTypeOrNone)
{
    TypeTwoScreen opened;
    // Opened without a type, the screen keeps its own.
    opened.setListType(QVariant());
    ASSERT_EQ(opened.listType(), 2);
    ASSERT_NE(opened.view(), nullptr);
    ASSERT_NE(opened.listView(), nullptr);
    EXPECT_EQ(opened.listView()->kind(), typeTwoKind(2));
    EXPECT_EQ(opened.listView()->frame(), opened.view()->bounds());
    EXPECT_EQ(opened.title(), QStringLiteral("当日委托"));

    TypeTwoScreen other;
    other.setListType(5);
    ASSERT_NE(other.view(), nullptr);
    EXPECT_EQ(other.listType(), 5);
    EXPECT_EQ(other.listView(), nullptr);
    EXPECT_TRUE(other.title().isEmpty());
}

} // namespace
