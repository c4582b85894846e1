// The desktop's keys on the fund forms against the peer: Tab walks the
// purchase form's fields, Return in its last field and Enter outside a
// field ask for the confirmation and Enter on it sends, Escape closes the
// result (which leaves the form, the menu's ring kept on the row that
// opened it) and an open drop-down list.

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Responder.h"

#include "FundTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace {

using namespace fundtest;

class FundKeysTest : public FundPeerTest {};

TEST_F(FundKeysTest, TabReturnEnterAndEscapeOnThePurchaseForm)
{
    logInFunds();
    auto* form = open<FundEntrustSG>(FundEntrustSG::kSlot);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->codeField()->becomeFirstResponder());
    QTest::keyClicks(edited(), kOpenFund);
    drain();
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));

    // Tab to the amount (a complete code gave up the keyboard: take it back first).
    ASSERT_TRUE(form->codeField()->becomeFirstResponder());
    key(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), form->amountField());
    QTest::keyClicks(edited(), QStringLiteral("800"));
    // Return in the last field ends its editing and asks for the
    // confirmation, as 确定 does, once.
    key(Qt::Key_Return);
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(form->alertMsg()->title(), QStringLiteral("开放式基金申购确认信息"));
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    // Escape cancels it, sending nothing.
    const int sent = requestCount(11900);
    key(Qt::Key_Escape);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(requestCount(11900), sent);

    // Enter outside a field: the confirmation; Enter on it sends.
    key(Qt::Key_Enter);
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(form->alertMsg()->title(), QStringLiteral("开放式基金申购确认信息"));
    key(Qt::Key_Enter);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    EXPECT_EQ(fieldOf(lastRequest(11900), "1093"), QStringLiteral("800"));
    // Escape closes the result, which leaves the form, once past its first
    // half second, in which it takes no key that acts.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    key(Qt::Key_Escape);
    EXPECT_EQ(alertStarting(QStringLiteral("  委托请求提交成功。")), nullptr);
    EXPECT_TRUE(waitForTop(fundMenu()));
}

// The redemption chosen on the menu by the arrows and sent by keys: its
// result takes the customer back to the menu, whose ring is still on the
// row that opened the form, and Down goes on from there.
TEST_F(FundKeysTest, TheRedemptionsResultGivesTheMenuItsRingBack)
{
    logInFunds();
    FundMenu* menu = fundMenu();
    const int opener = int(menu->rows().indexOf(QStringLiteral("基金赎回")));
    ASSERT_GE(opener, 0);
    for (int i = 0; i <= opener + 1 && !(keynav::hasSelection() && keynav::selectedItem() == opener); ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(keynav::selectedItem(), opener) << "Down never reached the row";
    View* list = keynav::selectedView();
    key(Qt::Key_Return);
    auto* form = screen<FundAtone>(FundAtone::kSlot);
    ASSERT_TRUE(waitForTop(form));

    key(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), form->codeField());
    QTest::keyClicks(edited(), kOpenFund);
    drain();
    ASSERT_TRUE(settle([&] { return !form->redeemableField()->text().isEmpty(); }));
    ASSERT_TRUE(form->codeField()->becomeFirstResponder());
    key(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), form->sharesField());
    QTest::keyClicks(edited(), QStringLiteral("100"));
    key(Qt::Key_Return);  // the last field's Return asks for the confirmation
    ASSERT_NE(form->alertMsg(), nullptr);
    key(Qt::Key_Enter);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    // The result takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForTop(menu));
    ASSERT_TRUE(settle([] { return AlertView::visibleAlerts().isEmpty(); }));

    key(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), list);
    EXPECT_EQ(keynav::selectedItem(), opener + 1) << "Down started afresh";
}

// The date sheet of the queries, raised by Tab on a date field, has only
// its "确定": Enter takes it and so does Escape, the field keeping its
// date; the keyboard is never shut in the sheet.
TEST_F(FundKeysTest, EnterAndEscapeCloseTheQueriesDateSheet)
{
    logInFunds();
    ASSERT_NE(openFundList(6), nullptr);
    auto* host = screen<FundQueriesCOntroller>(FundQueriesCOntroller::kSlot);
    for (const int closing : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(closing);
        for (int i = 0; i < 4 && !(host->dateSheet() && host->dateSheet()->isSheetVisible()); ++i)
            key(Qt::Key_Tab);
        const QPointer<ActionSheet> sheet = host->dateSheet();
        ASSERT_TRUE(sheet && sheet->isSheetVisible()) << "Tab raised no date sheet";
        TextField* field = sheet->filledView() == host->beginTextField() ? host->beginTextField()
                                                                          : host->endTextField();
        const QString before = field->text();
        key(closing);
        EXPECT_TRUE(settle([&] { return !sheet || !sheet->isSheetVisible(); })) << "the sheet stays";
        EXPECT_EQ(field->text(), before);
    }
}

TEST_F(FundKeysTest, EscapeClosesTheLargeRedemptionList)
{
    logInFunds();
    auto* form = open<FundAtone>(FundAtone::kSlot);
    ASSERT_NE(form, nullptr);
    form->largeList()->dropdown();
    ASSERT_TRUE(form->largeList()->showList());
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->largeList()->showList());
    // With the list closed, Escape on the form sends nothing.
    EXPECT_EQ(form->alertMsg(), nullptr);
}

} // namespace
