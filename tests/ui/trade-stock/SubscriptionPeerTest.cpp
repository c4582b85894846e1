// The subscription forms against the loopback trading peer: the new-share
// subscription from its menu (quote, quota, confirmation, contract number)
// and the warrant exercise (quote, available quantity, checks, order).

#include "StockTestSupport.h"

#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/Warrant.h"

#include "platform/ui/ColorContrast.h"

namespace {

using namespace stocktest;

class NewShareTest : public StockPeerTest {};

TEST_F(NewShareTest, SubscriptionFromTheMenuShowsQuotaAndPlacesTheOrder)
{
    logIn();
    mgr()->switchCurView(NewStockMenu::kSlot);
    auto* menu = screen<NewStockMenu>(NewStockMenu::kSlot);
    ASSERT_TRUE(waitForTop(menu));
    EXPECT_EQ(menu->array(), (QStringList{QStringLiteral("新股申购"), QStringLiteral("申购额度查询"),
                                          QStringLiteral("新股配号"), QStringLiteral("新股中签")}));
    menu->didSelectRow(*menu->otherview(), IndexPath{0, 0});
    auto* form = screen<PurchaseNewStock>(PurchaseNewStock::kSlot);
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->listType(), 102);

    // An empty quantity is the only check.
    form->buyButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  申购数量必须填写。")), nullptr);
    dismissAll();

    form->tx1()->becomeFirstResponder();
    form->tx1()->insertText(QStringLiteral("732118"));
    EXPECT_FALSE(form->tx1()->isEditing());
    ASSERT_TRUE(settle([&] { return !form->tx5()->text().isEmpty(); }));
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("华启申购"));
    EXPECT_EQ(form->tx2()->textField()->text(), QStringLiteral("18.35"));
    EXPECT_EQ(form->tx5()->text(), QStringLiteral("12000"));
    EXPECT_FALSE(form->tx4()->text().isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("43"));
    EXPECT_EQ(trade->GDYD1021.value(form->selectrow()), QStringLiteral("3"));
    form->tx3()->textField()->setText(QStringLiteral("1000"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_new_share"));

    form->iconAction();
    AlertView* confirm = form->alertMsg();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("新股申购确认信息"));
    EXPECT_TRUE(confirm->message().startsWith(QStringLiteral("股东账号：%1\n申购代码：732118\n证券名称：华启申购\n"
                                                             "申购价格：18.35\n申购数量：1000\n")
                                                  .arg(form->tx0()->textField()->text())));
    tap(confirm, 1);
    EXPECT_TRUE(form->isOrderPending());
    EXPECT_FALSE(form->buyButton()->isEnabled());
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QJsonObject sent = lastRequest(12508);
    EXPECT_EQ(fieldOf(sent, "1036"), QStringLiteral("732118"));
    EXPECT_EQ(fieldOf(sent, "1041"), QStringLiteral("18.35"));
    EXPECT_EQ(fieldOf(sent, "1040"), QStringLiteral("1000"));
    EXPECT_TRUE(form->tx1()->text().isEmpty());
    // Its button leaves the form.
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    EXPECT_TRUE(waitForTop(menu));
}

TEST_F(NewShareTest, WarrantExerciseShowsTheAvailableQuantityAndPlacesTheOrder)
{
    logIn();
    mgr()->switchCurView(Warrant::kSlot);
    auto* form = screen<Warrant>(Warrant::kSlot);
    ASSERT_TRUE(waitForTop(form));
    // The price field takes unsigned decimals only.
    form->tx2()->becomeFirstResponder();
    EXPECT_FALSE(form->tx2()->insertText(QStringLiteral(".5")));
    // The refused point holds the keys after it until the field is edited:
    // ".5" never reads 5.
    EXPECT_FALSE(form->tx2()->insertText(QStringLiteral("5")));
    form->tx2()->deleteBackward();
    EXPECT_TRUE(form->tx2()->insertText(QStringLiteral("1.")));
    EXPECT_FALSE(form->tx2()->insertText(QStringLiteral(".")));
    form->tx2()->setText(QString());

    form->tx1()->becomeFirstResponder();
    form->tx1()->insertText(QStringLiteral("580990"));
    ASSERT_TRUE(settle([&] { return !form->tx5()->text().isEmpty(); }));
    EXPECT_EQ(form->tx4()->text(), QStringLiteral("朔衡CWB1"));
    // The name reads on its read-only field.
    EXPECT_GE(contrastRatio(form->tx4()->textColor(), form->tx4()->backgroundColor()), 4.5);
    EXPECT_EQ(fieldOf(lastRequest(11110), "1036"), QStringLiteral("580990"));

    // A five-character code passes the first checks only.
    form->tx1()->setText(QStringLiteral("58099"));
    form->tx2()->setText(QStringLiteral("1.00"));
    form->tx3()->setText(QStringLiteral("1000"));
    form->iconAction();
    EXPECT_NE(alertWith(QStringLiteral("  股票代码须为完整 6 位。")), nullptr);
    dismissAll();

    form->tx1()->setText(QStringLiteral("580990"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_warrant"));
    form->iconAction();
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(form->alertMsg()->title(), QStringLiteral("权证行权确认信息"));
    EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("行权数量：1000\n行权价格：1.00\n")));
    tap(form->alertMsg(), 1);
    EXPECT_TRUE(form->isResultTimerRunning());
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    EXPECT_FALSE(form->isResultTimerRunning());
    EXPECT_EQ(fieldOf(lastRequest(12020), "1040"), QStringLiteral("1000"));
    EXPECT_EQ(book().value(QStringLiteral("warrants")).toObject().value(QStringLiteral("580990")).toInt(), 4000);
}

// The form's quota is asked for; before its answer comes, the form's view
// goes with its window, as when the application ends. The answer then
// fills nothing.
TEST_F(NewShareTest, AQuotaAnsweredAfterTheFormsViewWentFillsNothing)
{
    logIn();
    trade->observer.attachObserver(&m_answers);
    mgr()->switchCurView(PurchaseNewStock::kSlot);
    auto* form = screen<PurchaseNewStock>(PurchaseNewStock::kSlot);
    ASSERT_TRUE(waitForTop(form));
    form->tx1()->becomeFirstResponder();
    form->tx1()->insertText(QStringLiteral("732118"));
    ASSERT_TRUE(settle([&] { return !form->tx4()->text().isEmpty(); }));

    holdAnswer(12124, true);
    const int asked = requestCount(12124);
    const int answered = m_answers.count.value(12125);
    form->requestAvailaleAmount();
    ASSERT_TRUE(peerRead(12124, asked + 1));
    ASSERT_TRUE(form->isviewupdate());
    delete form->view();
    EXPECT_FALSE(form->isviewupdate());
    holdAnswer(12124, false);
    TradeCatalogue::Instance()->request12132("0", "1");  // takes the held answer along
    ASSERT_TRUE(settle([&] { return m_answers.count.value(12125) > answered; }));
    trade->observer.deatchObserver(&m_answers);
    // A view again, for the screens' own ending.
    ASSERT_NE(form->view(), nullptr);
}


} // namespace
