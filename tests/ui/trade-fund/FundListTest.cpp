// The fund query screen over its view types against the trading peer:
// each type asks its own function, titles itself by its stem and page, and
// a row tap does what the type says (the detail, the cancel, the hand-over
// to the redemption form, nothing); a type without a list shows nothing.

#include "FundTestSupport.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

namespace {

using namespace fundtest;

class FundListTest : public FundPeerTest {};

enum class Tap { Detail, Cancel, Redeem, Nothing, Subscribe };

struct ListCase {
    int type;
    const char16_t* stem;
    int request;
    bool rowsExpected;
    Tap tap;
};

TEST_F(FundListTest, EachViewTypeAsksItsFunctionAndItsRowsAct)
{
    logInFunds();
    const QList<ListCase> cases = {
        {0, u"基金信息", 11916, true, Tap::Detail},
        {3, u"基金撤单", 11908, false, Tap::Cancel},
        {4, u"份额明细", 11906, true, Tap::Redeem},
        {5, u"基金账户", 11926, true, Tap::Detail},
        {6, u"委托查询", 11908, false, Tap::Nothing},
        {7, u"历史成交", 11912, false, Tap::Nothing},
        {8, u"申购新股", 13082, false, Tap::Subscribe},
        {9, u"委托查询", 11134, false, Tap::Nothing},
        {10, u"配号查询", 11148, false, Tap::Detail},
        {11, u"中签查询", 12024, false, Tap::Detail},
        {12, u"交割单查询", 11152, false, Tap::Detail},
        {13, u"历史委托查询", 12346, false, Tap::Detail},
        {14, u"已了结融资负债订单", 12322, false, Tap::Detail},
        {15, u"已了结融券负债订单", 12324, false, Tap::Detail},
        {16, u"短期理财产品份额", 12374, false, Tap::Detail},
        {18, u"市值配售查询", 12556, false, Tap::Detail},
        {19, u"申购额度查询", 12556, false, Tap::Detail},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.type);
        const int asked = requestCount(c.request);
        WTFundCollectionView* list = openFundList(c.type);
        ASSERT_NE(list, nullptr);
        EXPECT_GT(requestCount(c.request), asked);
        auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
        EXPECT_TRUE(host->title().startsWith(QString::fromUtf16(c.stem))) << host->title().toStdString();
        if (c.rowsExpected) {
            EXPECT_FALSE(list->rows().isEmpty());
        }
        shot(QStringLiteral("queries_44_list%1").arg(c.type));
        if (!list->rows().isEmpty()) {
            tapFundRow(list, 0);
            switch (c.tap) {
            case Tap::Detail:
            case Tap::Cancel:
            case Tap::Redeem:
                EXPECT_NE(list->rowAlert(), nullptr);
                break;
            case Tap::Nothing:
                EXPECT_EQ(list->rowAlert(), nullptr);
                break;
            case Tap::Subscribe:
                break;
            }
            if (c.tap == Tap::Redeem) {
                EXPECT_FALSE(list->strCode().isEmpty());
            }
        }
        dismissAll();
        back();
    }
    // A type the screen has no list for shows none.
    mgr()->switchCurView(FundQueriesCOntroller::kSlot, 17);
    auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
    ASSERT_TRUE(waitForTop(host));
    EXPECT_EQ(host->listRowView(), nullptr);
}

// The desktop's wheel over the rows: past the last row it turns to the next
// page, past the first back again (wrapping round).
TEST_F(FundListTest, TheWheelTurnsThePages)
{
    logInFunds();
    WTFundCollectionView* list = openFundList(0);
    ASSERT_NE(list, nullptr);
    auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
    ASSERT_TRUE(host->title().endsWith(QStringLiteral("1 / 2"))) << host->title().toStdString();
    const auto turn = [&](int delta, const QString& title) {
        // Over the first column, as the desktop's own wheel event goes up the widgets.
        View* rows = list->lTableV();
        const QPointF at = uitest::screenPoint(rows, PointF(20, 40));
        QWidget* hostWidget = Screen::main().hostWidget();
        for (int notch = 0; notch < 40 && !host->title().endsWith(title); ++notch) {
            for (QWidget* target = hostWidget->childAt(at.toPoint()); target; target = target->parentWidget()) {
                QWheelEvent event(target->mapFrom(hostWidget, at), hostWidget->mapToGlobal(at), QPoint(),
                                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &event);
                if (event.isAccepted())
                    break;
            }
            settle([&] { return !list->isAwaitingReply(); });
            drain();
        }
        return host->title().endsWith(title);
    };
    EXPECT_TRUE(turn(-120, QStringLiteral("2 / 2"))) << host->title().toStdString();
    EXPECT_EQ(fundCell(list, 0, "1090"), QStringLiteral("110099"));
    EXPECT_TRUE(turn(120, QStringLiteral("1 / 2"))) << host->title().toStdString();
    EXPECT_EQ(fundCell(list, 0, "1090"), kOpenFund);
}

// The menus the fund business opens, as the customer sees them.
TEST_F(FundListTest, MenusShowTheirRows)
{
    logIn();
    struct MenuCase {
        int slot;
        QString title;
        QString firstRow;
        const char* name;
    };
    for (const MenuCase& c : {MenuCase{IFundMenu::kSlot, QStringLiteral("场内基金"), QStringLiteral("场内认购"), "menu_75"},
                              MenuCase{HBFundMenu::kSlot, QStringLiteral("货币基金"), QStringLiteral("货币基金申购"), "menu_71"},
                              MenuCase{AIPMenu::kSlot, QStringLiteral("基金定时定额投资"), QStringLiteral("基金定时定额登记"),
                                       "menu_102"},
                              MenuCase{ETFMenu::kSlot, QStringLiteral("ETF申赎"), QStringLiteral("ETF网上认购"), "menu_103"}}) {
        SCOPED_TRACE(c.name);
        mgr()->switchCurView(c.slot);
        auto* menu = screen<FundLabelMenu>(c.slot);
        ASSERT_TRUE(waitForTop(menu));
        EXPECT_EQ(menu->title(), c.title);
        EXPECT_EQ(menu->rows().value(0), c.firstRow);
        shot(QString::fromLatin1(c.name));
    }
}

// A list left before its page came, a purchase made, the list opened again
// before the first page came: that page (without the purchase) answers the
// list left only, and the new list shows its own page, with the purchase.
TEST_F(FundListTest, AListOpenedAgainShowsItsOwnPageNotTheOneAskedBefore)
{
    constexpr int kOrders = 11908;
    logInFunds();
    const int asked = requestCount(kOrders);
    holdAnswer(kOrders, true);
    auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
    mgr()->switchCurView(FundQueriesCOntroller::kSlot, 3);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(peerRead(kOrders, asked + 1));
    back();

    const int bought = requestCount(11900);
    ASSERT_TRUE(TradeCatalogue::Instance()->request11900({.fundBusiness = "1", .fundCode = kOpenFund.toLatin1(),
        .amount = "1000", .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "1", .largeRedemption = ""}));
    ASSERT_TRUE(peerRead(11900, bought + 1));
    mgr()->switchCurView(FundQueriesCOntroller::kSlot, 3);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(peerRead(kOrders, asked + 2));
    holdAnswer(kOrders, false);
    WTFundCollectionView* list = host->listRowView();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_GE(rowWith(list, "1090", kOpenFund), 0) << list->rows().size() << " rows";
}

// A fund cancel whose answer the peer holds: its waiting alert ends at the
// time-out, or at once when its link ends, with the notice that sends the
// customer to the orders. An answer that comes after the time-out shows
// and takes that notice away, so that closing it leaves none behind.
TEST_F(FundListTest, ACancelsLostWaitEndsAtItsTimeOutOrWithItsLinkAndItsLateAnswerClosesTheNotice)
{
    const QString waiting = QStringLiteral("  撤单请求提交中，请稍后......");
    const QString lost = QStringLiteral("请求超时，请查询当日委托，确认是否成功提交");
    logInFunds();
    FakeClock clock;
    for (const bool linkEnds : {false, true}) {
        SCOPED_TRACE(linkEnds ? "link ended" : "timed out");
        // A purchase to cancel, straight through the engine.
        ASSERT_TRUE(TradeCatalogue::Instance()->request11900({.fundBusiness = "1", .fundCode = kOpenFund.toLatin1(),
            .amount = "1000", .shares = "", .tag1097 = "", .tag1396 = "", .tag1515 = "1", .largeRedemption = ""}));
        WTFundCollectionView* list = openFundList(3);
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->rows().isEmpty());
        holdAnswer(11902, true);
        const int asked = requestCount(11902);
        tapFundRow(list, 0);
        ASSERT_NE(list->rowAlert(), nullptr);
        tap(list->rowAlert(), 1);
        ASSERT_TRUE(peerRead(11902, asked + 1));
        ASSERT_NE(alertWith(waiting), nullptr);
        if (linkEnds) {
            trade->aysncSock->EndInstance();
            ASSERT_TRUE(settle([&] { return alertWith(waiting) == nullptr; }));
            EXPECT_FALSE(list->isCancelTimerRunning());
        } else {
            expectAlertGoesAtTimeOut(clock, waiting, 15);
        }
        EXPECT_NE(alertWith(lost), nullptr);
        holdAnswer(11902, false);
        if (!linkEnds) {
            // The answer, come late, shows, and the notice goes with it.
            expectAnswerTakesNoticeAway([&] { return list->resultAlert(); }, lost);
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << AlertView::visibleAlerts().size() << " alerts up";
        }
        EXPECT_EQ(requestCount(11902), asked + 1);
        dismissAll();
        back();
        if (HasFailure())
            return;
    }
}

} // namespace
