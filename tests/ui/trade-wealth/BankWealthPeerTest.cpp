// The bank-wealth lists and subscription against the trading peer: every
// list type from its menu entry (one table of cases), a subscription picked
// from the product list and one by its code, the shares and orders it
// leaves, its cancellation; refusals and bad input that sends nothing.

#include "platform/ui/KeyNavigation.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-margin/MarginMenu.h"
#include "ui/trade-margin/TradeMarginScreens.h"

#include "CashWealthTestSupport.h"

#include <QtGui/QImage>

namespace cashtest {
namespace {

const QString kSubscribed = QStringLiteral("  委托请求提交成功。合同号为：");

class BankWealthPeerTest : public CashWealthPeerTest {
protected:
    TradeMenu* tradeMenu() { return screen<TradeMenu>(tradeslot::kTradeMenu); }
    // The top screen as one of the bank-wealth screens.
    template <class Screen>
    Screen* topAs()
    {
        return dynamic_cast<Screen*>(top());
    }
    // A list screen from the trading menu's row in the section.
    WTMultiFinancialListView* openList(const QString& label, const QString& section)
    {
        navigation->popToViewController(tradeMenu(), false);
        drain();
        tradeMenu()->TradeMenuEnter(label, section);
        WTMultiFinancialListView* list = nullptr;
        settle([&] {
            if (auto* plain = topAs<WTMultiFinancialListController>())
                list = plain->listView();
            else if (auto* dated = topAs<WTMultiFinanceDateController>())
                list = dated->listView();
            return list && !list->isAwaitingReply() && top()->isViewLoaded();
        });
        return list;
    }
    DJRProductSubscribeViewController* openSubscription()
    {
        navigation->popToViewController(tradeMenu(), false);
        drain();
        tradeMenu()->TradeMenuEnter(QStringLiteral("银行理财认购"), QString());
        DJRProductSubscribeViewController* form = nullptr;
        settle([&] {
            form = topAs<DJRProductSubscribeViewController>();
            return form && form->listView() && !form->listView()->isAwaitingReply();
        });
        return form;
    }
    // Types a code into the form's code field as the customer does and waits for the funds.
    bool typeProduct(DJRProductSubscribeViewController* form, const QString& code)
    {
        form->productCode()->becomeFirstResponder();
        form->productCode()->insertText(code);
        return settle([&] { return !form->availableMoney()->text().isEmpty(); });
    }
};

TEST_F(BankWealthPeerTest, SubscriptionFromTheListLeavesSharesAndAnOrderThatCancels)
{
    logIn();
    DJRProductSubscribeViewController* form = openSubscription();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("银行理财认购"));
    EXPECT_EQ(form->viewTypeFlag(), 2);
    WTMultiFinancialListView* products = form->listView();
    ASSERT_EQ(products->rows().size(), 4);
    EXPECT_EQ(sent(12604, "1026"), QStringLiteral("2"));
    EXPECT_EQ(sent(12604, "2315"), QStringLiteral("2"));
    tapRow(products, 1);
    ASSERT_TRUE(settle([&] { return !form->availableMoney()->text().isEmpty(); }));
    EXPECT_EQ(form->productCode()->text(), QStringLiteral("600102"));
    EXPECT_EQ(form->productName()->text(), QStringLiteral("澜金季季红"));
    EXPECT_EQ(form->lowerLimit()->text(), QStringLiteral("10000"));
    EXPECT_EQ(form->increaseMoney()->text(), QStringLiteral("1000"));
    EXPECT_EQ(form->upperLimit()->text(), QStringLiteral("--"));
    EXPECT_EQ(form->companyCode(), QStringLiteral("LJ01"));
    EXPECT_EQ(sent(12604, "6002"), QStringLiteral("600102"));
    EXPECT_EQ(sent(12612, "6002"), QStringLiteral("600102"));
    form->amountMoney()->setText(QStringLiteral("12000"));
    shot(QStringLiteral("trade_wealth_bank_subscribe"));
    // Each shown value begins inside its box where the same text typed
    // into the amount field begins.
    for (Label* value : {form->productName(), form->increaseMoney(), form->upperLimit(), form->lowerLimit(),
                         form->availableMoney()}) {
        SCOPED_TRACE(qPrintable(value->text()));
        form->amountMoney()->setText(value->text());
        View* screenView = form->view();
        const QImage image = screenView->renderToImage(2);
        // Where the text's first dark pixel lies from the box's left edge.
        const auto inkFrom = [&](const View* box) {
            const RectF r = box->convertRectToView(box->bounds(), screenView);
            const int y = int(r.center().y() * 2);
            // Past the typed field's border line.
            for (int x = int(r.left() * 2) + 3; x < int(r.right() * 2); ++x) {
                for (int dy : {-4, 0, 4}) {
                    if (QColor(image.pixel(x, y + dy)).lightness() < 128)
                        return x - int(r.left() * 2);
                }
            }
            return -1;
        };
        const int typed = inkFrom(form->amountMoney());
        ASSERT_GT(typed, 0);
        // The box is the view that paints the value's ground.
        const View* box = value->backgroundColor().alpha() > 0 ? value : value->superview();
        // (The label and the line edit place a glyph up to two points apart.)
        EXPECT_NEAR(inkFrom(box), typed, 4);
    }
    form->amountMoney()->setText(QStringLiteral("12000"));
    form->submit();
    ASSERT_NE(form->confirmation(), nullptr);
    EXPECT_EQ(form->confirmation()->title(), QStringLiteral("交易确认"));
    EXPECT_EQ(form->confirmation()->message(),
              QStringLiteral("产品代码：600102\n产品名称：澜金季季红\n认购金额：12000\n\n   是否交易？\n"));
    tap(form->confirmation(), 1);
    ASSERT_TRUE(waitForAlertStarting(kSubscribed));
    const QString contract = alertStarting(kSubscribed)->message().mid(kSubscribed.size());
    EXPECT_FALSE(contract.isEmpty());
    const QJsonObject order = lastRequest(12606);
    EXPECT_EQ(fieldOf(order, "6003"), QStringLiteral("LJ01"));
    EXPECT_EQ(fieldOf(order, "1040"), QStringLiteral("12000"));
    EXPECT_EQ(form->productCode()->text(), QString());
    dismissAll();

    WTMultiFinancialListView* shares = openList(QStringLiteral("份额查询"), QString());
    ASSERT_NE(shares, nullptr);
    ASSERT_EQ(shares->rows().size(), 1);
    EXPECT_EQ(cell(shares, 0, "1092"), QStringLiteral("12000.00"));
    // The loading panel the request put up has faded away.
    ASSERT_TRUE(settle([&] {
        const ProgressHUD* hud = ViewControllerHUD::hud(*top());
        return !ViewControllerHUD::isShowing(*top()) && (!hud || hud->isHidden());
    }));
    shot(QStringLiteral("trade_wealth_bank_list_shares"));
    WTMultiFinancialListView* orders = openList(QStringLiteral("当日委托"), QStringLiteral("澜金理财"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(rowWith(orders, "1042", contract), 0);
    shot(QStringLiteral("trade_wealth_bank_list_orders"));

    WTMultiFinancialListView* cancellable = openList(QStringLiteral("银行理财撤单"), QString());
    ASSERT_NE(cancellable, nullptr);
    ASSERT_EQ(rowWith(cancellable, "1042", contract), 0);
    tapRow(cancellable, 0);
    ASSERT_NE(cancellable->canclemsg(), nullptr);
    shot(QStringLiteral("trade_wealth_bank_list_cancel"), cancellable->canclemsg());
    tap(cancellable->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return cancellable->cdMsg() != nullptr; }));
    EXPECT_EQ(cancellable->cdMsg()->message(), QStringLiteral("撤单成功，合同号：") + contract);
    tap(cancellable->cdMsg(), 0);
    ASSERT_TRUE(settle([&] { return !cancellable->isAwaitingReply() && cancellable->rows().isEmpty(); }));
    shares = openList(QStringLiteral("份额查询"), QString());
    ASSERT_NE(shares, nullptr);
    EXPECT_TRUE(shares->rows().isEmpty());
}

TEST_F(BankWealthPeerTest, SubscriptionByCodeShowsTheServersRefusalAndBadInputSendsNothing)
{
    logIn();
    DJRProductSubscribeViewController* form = openSubscription();
    ASSERT_NE(form, nullptr);
    // Bad input: the first failing check's message, nothing sent.
    struct Case {
        const char* code;
        const char* amount;
        bool typed;  // the code is typed (the product and its funds come)
        const char16_t* message;
    };
    const Case cases[] = {
        {"", "1000", false, u"  产品代码必须填写。"},
        {"600101", "", true, u"  认购金额必须填写。"},
        {"60010", "1000", false, u"  可用资金不能为空。"},
    };
    const int before = requestCount(12606);
    for (const Case& c : cases) {
        form->reset();
        if (c.typed)
            ASSERT_TRUE(typeProduct(form, QString::fromLatin1(c.code)));
        else
            form->productCode()->setText(QString::fromLatin1(c.code));
        form->amountMoney()->setText(QString::fromLatin1(c.amount));
        form->submit();
        EXPECT_TRUE(waitForAlert(QString::fromUtf16(c.message))) << c.code << " " << c.amount;
        dismissAll();
    }
    EXPECT_EQ(requestCount(12606), before);

    // Typed: a seventh character asks for the first six again.
    form->reset();
    ASSERT_TRUE(typeProduct(form, QStringLiteral("6001019")));
    EXPECT_EQ(form->productCode()->text(), QStringLiteral("600101"));
    EXPECT_EQ(form->productName()->text(), QStringLiteral("澜金稳盈1号"));
    // Below the minimum: the server's refusal.
    form->amountMoney()->setText(QStringLiteral("1000"));
    form->submit();
    tap(form->confirmation(), 1);
    EXPECT_TRUE(waitForAlert(QStringLiteral("认购金额低于最低认购金额50000元")));
    EXPECT_EQ(alertWith(QStringLiteral("认购金额低于最低认购金额50000元"))->title(), QStringLiteral("详细信息"));
}

// Every list type from its menu entry: its request's fixed values, its rows.
TEST_F(BankWealthPeerTest, EveryListTypeAsksItsFunctionAndShowsItsRows)
{
    logIn();
    struct ListCase {
        const char16_t* label;
        const char16_t* section;
        int listType;
        int request;
        const char* tag;      // a fixed value the request carries
        const char* value;
        bool rows;            // rows expected on a fresh account
        const char* shot;
    };
    const ListCase cases[] = {
        {u"银行理财撤单", u"", 0, 12616, "1026", "2", false, nullptr},
        {u"份额查询", u"", 1, 12610, "2315", "2", false, nullptr},
        {u"当日委托", u"澜金理财", 2, 12614, "1026", "2", false, nullptr},
        {u"当日成交", u"澜金理财", 3, 12624, "1217", "1", true, "trade_wealth_bank_list_deals"},
        {u"历史委托", u"澜金理财", 4, 12618, "2315", "2", true, "trade_wealth_bank_list_history_orders"},
        {u"历史成交", u"澜金理财", 5, 12626, "1026", "", true, "trade_wealth_bank_list_history_deals"},
        {u"交割单", u"澜金理财", 6, 12620, "1028", "0", true, "trade_wealth_bank_list_delivery"},
    };
    for (const ListCase& c : cases) {
        const QString label = QString::fromUtf16(c.label);
        WTMultiFinancialListView* list = openList(label, QString::fromUtf16(c.section));
        ASSERT_NE(list, nullptr) << label.toStdString();
        EXPECT_EQ(list->showType(), c.listType) << label.toStdString();
        const QJsonObject request = lastRequest(c.request);
        EXPECT_EQ(fieldOf(request, c.tag), QString::fromLatin1(c.value)) << label.toStdString();
        EXPECT_EQ(fieldOf(request, "1277"), QStringLiteral("14")) << label.toStdString();
        EXPECT_EQ(!list->rows().isEmpty(), c.rows) << label.toStdString();
        EXPECT_TRUE(top()->title().startsWith(label)) << top()->title().toStdString();
        if (c.listType == 1) {
            EXPECT_TRUE(fieldOf(request, "1090").isEmpty() && !request.isEmpty());
        }
        if (c.listType >= 4) {
            EXPECT_EQ(fieldOf(request, "1022").size(), 8) << label.toStdString();
        }
        if (c.shot)
            shot(QString::fromLatin1(c.shot));
    }
}

// The margin menu's frozen-funds detail: the money the credit book froze.
TEST_F(BankWealthPeerTest, FrozenFundsListTheMoneyTheMarginBookFroze)
{
    registerTradeMarginScreens();
    trade->IS_ASTOCK = false;
    trade->IS_MARGIN = true;
    enterTrading();
    ASSERT_TRUE(waitForTop(loginForm()));
    submit(loginForm(), 1, QStringLiteral("20001000"), kTradePassword);
    auto* menu = screen<MarginMenu>(tradeslot::kMarginMenu);
    ASSERT_TRUE(waitForTop(menu));
    menu->marginMenuEnter(QStringLiteral("资金冻结明细"));
    WTMultiFinanceDateController* host = nullptr;
    ASSERT_TRUE(settle([&] {
        host = topAs<WTMultiFinanceDateController>();
        return host && host->listView() && !host->listView()->isAwaitingReply();
    }));
    EXPECT_EQ(host->listView()->showType(), 8);
    EXPECT_EQ(sent(12726, "2315"), QStringLiteral("0"));
    EXPECT_EQ(sent(12726, "1022").size(), 8);
    ASSERT_FALSE(host->listView()->rows().isEmpty());
    EXPECT_EQ(cell(host->listView(), 0, "1081"), QStringLiteral("买入委托冻结"));
    EXPECT_TRUE(host->title().startsWith(QStringLiteral("资金冻结明细")));
    shot(QStringLiteral("trade_wealth_bank_list_frozen"));
}

// By keyboard: Enter on the product the arrows chose takes it into the form
// as a tap on the row does, though the row runs on past the window's edge.
TEST_F(BankWealthPeerTest, EnterOnAChosenProductFillsTheForm)
{
    logIn();
    DJRProductSubscribeViewController* form = openSubscription();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->listView()->rows().size(), 4);
    // The loading panel over the list has gone (the arrows choose nothing
    // under it).
    ASSERT_TRUE(settle([&] {
        const ProgressHUD* hud = ViewControllerHUD::hud(*form);
        return !ViewControllerHUD::isShowing(*form) && (!hud || hud->isHidden());
    }));
    keynav::select(form->listView(), 1);
    ASSERT_TRUE(keynav::hasSelection());
    key(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return !form->availableMoney()->text().isEmpty(); }));
    EXPECT_EQ(form->productCode()->text(), QStringLiteral("600102"));
}

} // namespace
} // namespace cashtest
