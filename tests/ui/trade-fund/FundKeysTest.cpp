// The desktop's keys on the fund forms against the peer: Tab walks the
// purchase form's fields, Return in its last field and Enter outside a
// field ask for the confirmation and Enter on it sends, Escape closes the
// result (which leaves the form) and an open drop-down list.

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
    // Escape closes the result, which leaves the form.
    key(Qt::Key_Escape);
    EXPECT_EQ(alertStarting(QStringLiteral("  委托请求提交成功。")), nullptr);
    EXPECT_TRUE(waitForTop(fundMenu()));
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
