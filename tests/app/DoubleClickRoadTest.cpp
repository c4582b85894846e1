// A click belongs to the screen it was pressed on, in the assembled
// application against the peers: each button whose click replaces its
// screen is clicked twice, 120 ms apart in the events' time, the second
// click while the replacement it set off is under way (the animations keep
// still on the test's clock until then). The second click goes nowhere: it
// sends nothing again, opens nothing over the new screen and answers no
// alert that came up meanwhile, risen or rising, nor takes the ring off its
// button. A double click on a form drop-down's row chooses the row and
// does no more: the field the list covered takes neither the focus nor the
// keys typed after. A double click on a drop-down's opener opens it as one
// click does, and the later clicks of a triple click on a row go nowhere.

#include "TradeRoadSupport.h"

#include "platform/RunLoop.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/ScreenChange.h"
#include "ui/account/SubscriberLoginC.h"
#include "ui/products/StockOptionListViewController.h"
#include "ui/shell/CustomMenuView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-repurchase/FundAccountForm.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/widgets/CustomToolBar.h"

#include <QtWidgets/QApplication>

using namespace roadtest;

namespace {

class DoubleClickRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_double_click_road");
        TradeRoadFixture::SetUp();
    }

    // Two clicks at the middle of a view, 120 ms apart: the second once
    // `underWay` holds, then the animations run to their end.
    void doubleClick(View* view, const std::function<bool()>& underWay)
    {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(road::reachable(view)) << typeid(*view).name() << " is covered";
        const QPointF at = uitest::screenPoint(view, rectCenter(view->bounds()));
        View::setAnimationsEnabled(true);
        bool began = false;
        {
            uitest::AnimationClock clock;
            m_ms += 5000;
            uitest::windowClick(at, m_ms);
            // The animations on the way move on until the replacement
            // begins, then keep still for the second click.
            began = settle([&] {
                if (underWay())
                    return true;
                clock.step(uitest::AnimationClock::kFrameMs);
                return false;
            });
            if (began)
                uitest::windowClick(at, m_ms + 120);
            clock.stepUntil([] { return false; }, 2000);
        }
        View::setAnimationsEnabled(false);
        // What either click put off for a moment has run (a call put off
        // 0.6 s now comes after it).
        bool past = false;
        runAfterDelay(0.6, [&past] { past = true; });
        EXPECT_TRUE(settle([&] { return past; }));
        EXPECT_TRUE(began) << "the first click replaced nothing";
    }
    static QStringList alertsShown()
    {
        QStringList shown;
        for (AlertView* alert : AlertView::visibleAlerts())
            shown << alert->title() + u'/' + alert->message();
        return shown;
    }
    int functionsSeen(int function)
    {
        return tradePeer.stats().value(QStringLiteral("functions")).toObject().value(QString::number(function)).toInt();
    }
    int ordersBooked() { return int(bookedOrders(QStringLiteral("10001000")).size()); }

    // `count` clicks on a view, one gesture: what reached a widget after the
    // first.
    QStringList clicks(View* view, int count)
    {
        m_ms += 5000;
        return road::clicksReaching(view, count, m_ms);
    }
    // The option list, from home.
    StockOptionListViewController* openOptions()
    {
        StockOptionListViewController* options = nullptr;
        QnvMainScreenController* home = manager()->homeScreen();
        [&] {
            ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home, 10018));
            ASSERT_TRUE(settle([&] {
                options = dynamic_cast<StockOptionListViewController*>(top());
                return options && !options->optionListRowView()->rows().isEmpty() && !home->view()->window()
                    && qnvtest::marketIdle();
            })) << topName();
        }();
        return options;
    }

    int m_ms = 1000000;
};

TEST_F(DoubleClickRoadTest, TheSecondClickOfAButtonThatReplacesItsScreenGoesNowhere)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    QnvMainScreenController* home = manager()->homeScreen();
    const auto stackDepth = [&] { return delegate->NavController->viewControllers().size(); };

    // 用户登录: the market user's login leads back home.
    {
        SCOPED_TRACE("用户登录");
        manager()->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
        auto* login = dynamic_cast<SubscriberLoginC*>(top());
        ASSERT_NE(login, nullptr) << topName();
        type(login->userNameT(), QStringLiteral("demo"));
        type(login->pwT(), QStringLiteral("demo123"));
        ASSERT_TRUE(settle(qnvtest::marketIdle));
        const int logins = int(marketPeer.stats().value(QStringLiteral("logins")).toArray().size());
        ASSERT_NO_FATAL_FAILURE(doubleClick(login->loginBtn(), [&] { return top() == home; }));
        ASSERT_TRUE(settle(qnvtest::marketIdle));
        EXPECT_EQ(top(), home) << topName();
        EXPECT_EQ(stackDepth(), 1);
        EXPECT_EQ(alertsShown(), QStringList());
        EXPECT_EQ(marketPeer.stats().value(QStringLiteral("logins")).toArray().size(), logins + 1);
    }

    // 手机验证's 确定 leads on to the account login.
    auto* form = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
    {
        SCOPED_TRACE("确定 of the verification");
        ASSERT_NO_FATAL_FAILURE(clickTradeItem());
        MobileFormScreen* verify = nullptr;
        ASSERT_TRUE(settle([&] { return (verify = dynamic_cast<MobileFormScreen*>(top())) != nullptr; })) << topName();
        type(verify->mobileField(), QStringLiteral("13800000000"));
        type(verify->secondField(), QStringLiteral("123456"));
        form = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(doubleClick(verify->confirmButton(), [&] { return top() == form; }));
        EXPECT_EQ(top(), form) << topName();
        EXPECT_EQ(alertsShown(), QStringList());
    }

    // 交易登录's 登录 leads on to the stock menu.
    ViewController* menu = slot(0);
    {
        SCOPED_TRACE("登录 of the trading login");
        type(form->accountList()->textField(), QStringLiteral("10001000"));
        type(form->passwordField(), QStringLiteral("111111"));
        const int logins = functionsSeen(11100);
        // The answer is in and the menu is to come a moment later.
        ASSERT_NO_FATAL_FAILURE(doubleClick(form->loginButton(), [&] {
            return top() == menu || (functionsSeen(11100) > logins && !form->isLoggingIn());
        }));
        EXPECT_EQ(top(), menu) << topName();
        EXPECT_EQ(alertsShown(), QStringList());
        EXPECT_EQ(functionsSeen(11100), logins + 1);
    }

    // An order's 确定: the answer's alert comes up.
    {
        SCOPED_TRACE("确定 of an order");
        ASSERT_NO_FATAL_FAILURE(clickMenuRow(menu, QStringLiteral("委托买入")));
        auto* order = dynamic_cast<EntrustBuy*>(slot(EntrustBuy::kSlot));
        ASSERT_TRUE(waitForTop(order)) << topName();
        type(order->tfStockCode(), QStringLiteral("600000"));
        ASSERT_TRUE(settle([&] { return order->lbStockName()->text() == QStringLiteral("浦发银行"); }));
        awaitNewMaximum(order->tfAvailbaleAmount(), [&] { takePanelPrice(order->fiveBuySell(), order->tfPrice()); });
        type(order->tfNumber()->textField(), QStringLiteral("100"));
        const int orders = ordersBooked();
        // The order's 买入: the second click lands where the confirmation
        // the first brought up is rising, or has risen; it answers nothing
        // and leaves the ring on 确定, what Return presses.
        struct Second {
            const char* when;
            bool risen;
        };
        for (const Second second : {Second{"while it rises", false}, Second{"once it is up", true}}) {
            SCOPED_TRACE(second.when);
            ASSERT_NO_FATAL_FAILURE(doubleClick(order->entrustBtn(), [&] {
                const AlertView* shown = order->alertMsg();
                return shown && shown->isAlertVisible() && (!second.risen || !ScreenChange::isUnderWay());
            }));
            AlertView* shown = order->alertMsg();
            ASSERT_TRUE(shown && shown->isAlertVisible()) << "the second click answered the confirmation";
            EXPECT_EQ(alertsShown().size(), 1);
            EXPECT_TRUE(ringedOn(shown->buttonAtIndex(1))) << "the ring left 确定";
            EXPECT_EQ(ordersBooked(), orders);
            if (!second.risen)
                clickAlert(shown, 0);
        }
        AlertView* confirm = order->alertMsg();
        ASSERT_NE(confirm, nullptr);
        ASSERT_NO_FATAL_FAILURE(
            doubleClick(confirm->buttonAtIndex(1), [&] { return alertStarting(kContractShown) != nullptr; }));
        EXPECT_EQ(top(), order) << topName();
        EXPECT_NE(alertStarting(kContractShown), nullptr) << "the answer's alert went unread";
        EXPECT_EQ(alertsShown().size(), 1) << qPrintable(alertsShown().join(u' '));
        EXPECT_EQ(ordersBooked(), orders + 1);
        clickAlert(alertStarting(kContractShown), 0);
        ASSERT_TRUE(waitForTop(menu)) << topName();
    }

    // 查看 of a date form opens its list: the margin account's credit-limit
    // changes.
    {
        SCOPED_TRACE("查看 of a date form");
        ASSERT_NO_FATAL_FAILURE(openRow(menu, QStringLiteral("设置"), QStringLiteral("切换账号")));
        ASSERT_TRUE(waitForTop(form)) << topName();
        SegmentedControl* kinds = form->kindControl();
        clickAt(kinds, PointF(1.5 * kinds->bounds().width() / kinds->numberOfSegments(), kinds->bounds().height() / 2));
        ASSERT_EQ(kinds->selectedSegmentIndex(), 1);
        type(form->accountList()->textField(), QStringLiteral("20001000"));
        type(form->passwordField(), QStringLiteral("111111"));
        pressEnter();
        ViewController* margin = slot(tradeslot::kMarginMenu);
        ASSERT_TRUE(waitForTop(margin)) << topName();
        ASSERT_NO_FATAL_FAILURE(openRow(margin, QStringLiteral("其他业务"), QStringLiteral("授信变更查询")));
        ASSERT_TRUE(waitForTop(slot(tradeslot::kCreditChangeForm))) << topName();
        const qsizetype depth = stackDepth();
        ViewController* list = slot(tradeslot::kCreditChangeList);
        ASSERT_NO_FATAL_FAILURE(doubleClick(findText(top()->view(), QStringLiteral("查看")), [&] { return top() == list; }));
        EXPECT_EQ(top(), list) << topName();
        EXPECT_EQ(stackDepth(), depth + 1);
        EXPECT_EQ(alertsShown(), QStringList());
    }
}

// A drop-down opened by a click on its arrow while a field is edited, and
// a row of it over another field double-clicked as the desktop sends it
// (press, release, press that makes a double click, release): the row is
// chosen, the list shuts, and the field under the row was not clicked.
TEST_F(DoubleClickRoadTest, ADoubleClickOnADropDownRowClicksNothingUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(logInWithHKAccount());
    ViewController* menu = slot(tradeslot::kTradeMenu);
    auto* order = dynamic_cast<EntrustBuy*>(slot(EntrustBuy::kSlot));
    auto* flitting = dynamic_cast<FundsFlitting*>(slot(tradeslot::kFundsFlitting));
    ASSERT_NE(order, nullptr);
    ASSERT_NE(flitting, nullptr);

    // The form's views, once it is open.
    struct Form {
        DropDownListBase* list;
        TextField* edited;  // the field edited while the list opens, if any
        TextField* under;  // the field the row lies over
        TextField* typed;  // where keys typed go then
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<Form()> form;
        QString row;  // the text of the row chosen; empty: any other row over `under`
        const char* shot;
    };
    const QList<Case> cases = {
        {"委托买入's 股东账号",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickMenuRow(menu, QStringLiteral("委托买入")));
             ASSERT_TRUE(waitForTop(order)) << topName();
             ASSERT_TRUE(settle([&] {
                 return order->accountDownList()->list().size() > 1
                     && order->accountDownList()->dropDownBtn()->isEnabled() && qnvtest::marketIdle();
             }));
         },
         [&] {
             TextField* number = order->tfNumber()->textField();
             return Form{order->accountDownList(), number, order->tfPrice()->textField(), number};
         },
         QStringLiteral("港股通"), "double_click_order_account"},
        {"资金调拨's 转入账户",
         [&] {
             WTViewControllerMgr::Instance()->switchCurView(tradeslot::kFundsFlitting, 0);
             ASSERT_TRUE(waitForTop(flitting)) << topName();
             ASSERT_TRUE(settle([&] {
                 return flitting->inList()->list().size() > 1 && flitting->inList()->dropDownBtn()->isEnabled()
                     && qnvtest::marketIdle();
             }));
         },
         // Nothing edited: typing goes to the form's only input.
         [&] { return Form{flitting->inList(), nullptr, flitting->tx4(), flitting->tx4()}; }, QString(),
         "double_click_flitting_in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.open());
        const Form form = c.form();
        DropDownListBase* list = form.list;
        TextField* edited = form.edited;
        TextField* under = form.under;
        ASSERT_TRUE(list && under);
        if (edited)
            type(edited, QString());
        ASSERT_EQ(Responder::firstResponder(), edited);
        QWidget* focus = QApplication::focusWidget();
        click(list->dropDownBtn());
        ASSERT_TRUE(settle([&] { return list->showList() && list->listView(); }));
        uitest::drain();

        // The row that covers the most of the field, and the middle of what
        // it covers (a strip of a pixel on the row's edge would be a click
        // on the row's border).
        const RectF field = under->convertRectToView(under->bounds(), nullptr);
        int row = -1;
        View* cell = nullptr;
        RectF over;
        for (int i = 0; i < list->list().size(); ++i) {
            View* each = list->listView()->cellForRowAtIndexPath(IndexPath{0, i});
            const bool wanted = c.row.isEmpty() ? i != list->selectedRow() : list->list().at(i).contains(c.row);
            if (!each || !wanted)
                continue;
            const RectF covered = each->convertRectToView(each->bounds(), nullptr).intersected(field);
            if (covered.height() > over.height()) {
                row = i;
                cell = each;
                over = covered;
            }
        }
        ASSERT_GE(row, 0) << "no row over the field: " << qPrintable(list->list().join(u'|'));
        const QPointF at = uitest::screenPoint(cell, cell->convertPointFromView(rectCenter(over), nullptr));
        View* hit = list->window()->hitTest(rectCenter(over));
        while (hit && hit != cell)
            hit = hit->superview();
        ASSERT_EQ(hit, cell) << "the row does not cover the field";

        const QString chosen = list->list().at(row);
        const QString underText = under->text();
        const QString typedText = form.typed->text();
        m_ms += 5000;
        uitest::windowClick(at, m_ms);
        uitest::drain();
        uitest::windowClick(at, m_ms + 120);
        uitest::drain();
        EXPECT_EQ(list->textField()->text(), chosen) << "the row was not chosen";
        EXPECT_FALSE(list->showList()) << "the list stayed open";
        EXPECT_NE(Responder::firstResponder(), under) << "the field under the row took the focus";
        EXPECT_EQ(Responder::firstResponder(), edited);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        shot(c.shot);

        // Typed keys go where they went before.
        for (const char key : {'7', '7'})
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Screen::main().hostWidget(), key);
        uitest::drain();
        EXPECT_EQ(form.typed->text(), typedText + QStringLiteral("77"));
        if (form.typed != under) {
            EXPECT_EQ(under->text(), underText);
        }
    }
}

} // namespace

namespace {

// A double click on a drop-down's opener does what one click does: the list
// opens and stays open with the ring in it; the second click neither shuts
// it nor chooses a row under the pointer.
TEST_F(DoubleClickRoadTest, ADoubleClickOnADropDownsOpenerLeavesItOpen)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    StkDetailInfoViewController* detail = nullptr;
    StockOptionListViewController* options = nullptr;
    EntrustBuy* order = nullptr;
    struct Case {
        const char* what;
        std::function<void()> open;  // the screen, from where the last case left
        std::function<View*()> opener;
        std::function<View*()> list;  // the list once it shows; null before
        const char* shot;
    };
    const QList<Case> cases = {
        {"the K-line page's 周期▲",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openKLine());
             detail = detailScreen();
         },
         [&] { return static_cast<View*>(dynamic_cast<CustomToolBarPopMenu*>(detail->customtoolbarV())->switchBtn()); },
         [&] { return road::reachable(detail->toolbarMenu()) ? detail->toolbarMenu() : nullptr; },
         "double_click_kline_period"},
        {"the option list's title",
         [&] {
             delegate->NavController->popToRootViewController(false);
             options = openOptions();
             ASSERT_NE(options, nullptr);
         },
         [&] { return static_cast<View*>(options->titleButton()); },
         [&] { return static_cast<View*>(options->dropDownTable()); }, "double_click_option_title"},
        {"委托买入's 股东账号 arrow",
         [&] {
             delegate->NavController->popToRootViewController(false);
             ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(tradeslot::kTradeMenu)));
             ASSERT_NO_FATAL_FAILURE(clickMenuRow(slot(tradeslot::kTradeMenu), QStringLiteral("委托买入")));
             order = dynamic_cast<EntrustBuy*>(slot(EntrustBuy::kSlot));
             ASSERT_TRUE(waitForTop(order)) << topName();
             ASSERT_TRUE(settle([&] {
                 return order->accountDownList()->list().size() > 1
                     && order->accountDownList()->dropDownBtn()->isEnabled() && qnvtest::marketIdle();
             }));
         },
         [&] { return static_cast<View*>(order->accountDownList()->dropDownBtn()); },
         [&] {
             DropDownListBase* accounts = order->accountDownList();
             return accounts->showList() ? static_cast<View*>(accounts->listView()) : nullptr;
         },
         "double_click_order_account_arrow"},
        {"委托买入's 股东账号 field", [] {},
         [&] { return static_cast<View*>(order->accountDownList()->textField()); },
         [&] {
             DropDownListBase* accounts = order->accountDownList();
             return accounts->showList() ? static_cast<View*>(accounts->listView()) : nullptr;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.open());
        View* opener = c.opener();
        ASSERT_TRUE(opener && road::reachable(opener)) << "the opener is covered";
        ASSERT_EQ(c.list(), nullptr) << "open before the click";
        const QStringList reached = clicks(opener, 2);
        EXPECT_EQ(reached, QStringList()) << "the second click reached a view";
        View* list = c.list();
        ASSERT_NE(list, nullptr) << "the list is shut";
        EXPECT_TRUE(road::reachable(list));
        EXPECT_EQ(keynav::selectedView(), list) << "the ring is not in the list";
        if (c.shot)
            shot(c.shot);
        press(Qt::Key_Escape);
        EXPECT_TRUE(settle([&] { return c.list() == nullptr; })) << "Escape left the list open";
    }
}

// The clicks of a triple click on a drop-down's row after the first, which
// chooses the row and shuts the list, go nowhere: not to what the list
// covered (the next drop-down, a column header).
TEST_F(DoubleClickRoadTest, TheLaterClicksOfATripleClickOnADropDownRowGoNowhere)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    {
        SCOPED_TRACE("the option list title's 正股关联");
        StockOptionListViewController* options = openOptions();
        ASSERT_NE(options, nullptr);
        click(options->titleButton());
        ASSERT_TRUE(settle([&] { return options->dropDownTable() != nullptr; }));
        uitest::drain();
        TableView* rows = options->dropDownTable();
        rows->layoutIfNeeded();
        View* row = rows->cellForRowAtIndexPath(IndexPath{0, 1});
        ASSERT_NE(row, nullptr);
        ASSERT_NE(road::findText(row, QStringLiteral("正股关联")), nullptr);
        const QStringList reached = clicks(row, 3);
        ASSERT_TRUE(settle([&] { return options->currentType() == StockOptionListViewController::kStockPage; }))
            << "the row was not chosen";
        EXPECT_EQ(options->dropDownTable(), nullptr) << "the list stayed open";
        EXPECT_EQ(reached, QStringList()) << "a later click reached a view";
        ASSERT_TRUE(settle(qnvtest::marketIdle));
        shot("triple_click_option_title");
        delegate->NavController->popToRootViewController(false);
    }
    {
        SCOPED_TRACE("资金调拨's 转出账户");
        ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(tradeslot::kTradeMenu)));
        auto* flitting = dynamic_cast<FundsFlitting*>(slot(tradeslot::kFundsFlitting));
        ASSERT_NE(flitting, nullptr);
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kFundsFlitting, 0);
        DropDownListBase* out = flitting->outList();
        ASSERT_TRUE(settle([&] {
            return top() == flitting && out->list().size() > 1 && out->dropDownBtn()->isEnabled()
                && qnvtest::marketIdle();
        })) << topName();
        click(out->dropDownBtn());
        ASSERT_TRUE(settle([&] { return out->showList() && out->listView(); }));
        uitest::drain();
        int row = -1;
        for (int i = 0; i < out->list().size(); ++i) {
            if (out->list().at(i).contains(QStringLiteral("建设银行")) && i != out->selectedRow())
                row = i;
        }
        ASSERT_GE(row, 0) << qPrintable(out->list().join(u'|'));
        out->listView()->layoutIfNeeded();
        View* cell = out->listView()->cellForRowAtIndexPath(IndexPath{0, row});
        ASSERT_TRUE(cell && road::reachable(cell));
        const QString chosen = out->list().at(row);
        const QStringList reached = clicks(cell, 3);
        EXPECT_EQ(out->textField()->text(), chosen) << "the row was not chosen";
        EXPECT_FALSE(out->showList()) << "the list stayed open";
        EXPECT_FALSE(flitting->inList()->showList()) << "the list under it opened";
        EXPECT_EQ(reached, QStringList()) << "a later click reached a view";
        shot("triple_click_flitting_out");
    }
}

} // namespace
