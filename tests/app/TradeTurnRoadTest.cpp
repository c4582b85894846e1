// Every trading area turned, in the assembled application against the
// peers: logged in once per account kind (ordinary, credit, option), a user
// opens each area's menu and its main screens by clicks, and each, its
// answer in, is turned to landscape and back. Trading screens keep
// portrait: each is shown letterboxed, scaled into the landscape window,
// and comes back with every view where it was.

#include "WealthCentreRoad.h"

#include "ui/service-contract/ContractSignPages.h"
#include "ui/service-contract/EContractMenus.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-margin/MarginAssetQueryController.h"
#include "ui/trade-margin/MarginMenu.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-margin/MarginQueryHosts.h"
#include "ui/trade-repurchase/BankTransferForm.h"
#include "ui/trade-repurchase/NSBPriceTransactionViewController.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-wealth/BankWealthLists.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/trade-wealth/HKStockLists.h"
#include "ui/trade-wealth/StockOptionMenu.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"
#include "ui/trade-wealth/StockOptionQueries.h"

using namespace roadtest;

namespace {

// Runs tables of cases against three account kinds in one test. A case opens a screen from an
// area's menu, waits until its own ready check and the shared steady() both hold, turns it, and
// goes back to the menu for the next case. exitTrading and logInAgain change the account kind
// between tables, each relying on the menu that the step before left on top.
class TradeTurnRoadTest : public WealthCentreRoadFixture {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the name is already in place for whatever that set-up
        // does with it.
        road = QStringLiteral("app_trade_turn_road");
        WealthCentreRoadFixture::SetUp();
    }
    void TearDown() override
    {
        // An assertion that fails in the middle of a turn leaves the test with the window still in
        // landscape. The screen is reached globally and not owned by the fixture, so it is put
        // back here whatever the outcome, and before the base class takes the rest down.
        Screen::main().setLandscapeWindow(false);
        WealthCentreRoadFixture::TearDown();
    }

    // One row of a table. open may take several steps and assert on the way. ready is polled, also
    // while another screen is still on top, so it must change nothing and must cope with a cast
    // that gives null.
    struct Case {
        // Serves both as the trace shown with a failure and as the name handed to turnAndBack, so
        // keep it unique across the tables.
        const char* name;
        std::function<void()> open;  // from the area's menu on top
        std::function<bool()> ready;
    };

    // The screen on top in place, no trading request waiting to go, no
    // waiting indicator up, and every list of the screen answered.
    bool steady() const
    {
        ViewController* screen = top();
        // An empty queue means that nothing is left to send, not that the answers are in. Requests
        // already on their way are caught by the waiting indicator and the list checks below.
        if (!screen || delegate->NavController->isTransitioning()
            || !TradeDataEngine::Instance()->requestQueue.isEmpty())
            return false;
        // Searched from the host widget and not from the screen's view, so that an indicator
        // placed over the screen, outside its view, is found too.
        for (QWidget* widget : Screen::main().hostWidget()->findChildren<QWidget*>()) {
            if (auto* hud = dynamic_cast<ProgressHUD*>(widget); hud && road::shown(hud))
                return false;
        }
        // Hidden lists are passed over: one that still waits for an answer while out of sight
        // would otherwise keep this false and time the case out.
        for (View* view : screen->view()->findChildren<View*>()) {
            if (!road::shown(view))
                continue;
            // The three list classes are each asked by their own cast. A screen with another kind
            // of list would count as steady before its answer is in, unless a check for it is
            // added here.
            if (auto* list = dynamic_cast<WTStockListView*>(view); list && list->isAwaitingReply())
                return false;
            if (auto* list = dynamic_cast<WTFundCollectionView*>(view); list && list->isAwaitingReply())
                return false;
            if (auto* list = dynamic_cast<WTPRCollectionTableView*>(view); list && list->isAwaitingReply())
                return false;
        }
        return true;
    }

    // Each case opened from the menu, turned and back, and the menu on top
    // again.
    void turnEach(ViewController* menu, const QList<Case>& cases)
    {
        // The assertions below leave the whole function, so the first case that fails ends its
        // table, and the caller's ASSERT_NO_FATAL_FAILURE then ends the test. Later cases could
        // not count on the menu being on top.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(waitForTop(menu)) << topName();
            // A fatal assertion inside open leaves just that lambda. Without this wrapper the loop
            // would carry on with a screen that was never opened.
            ASSERT_NO_FATAL_FAILURE(c.open());
            // steady() alone may already hold on the menu, before the click has had its effect.
            // ready ties the wait to the expected screen and, in many cases, to its data.
            ASSERT_TRUE(settle([&] { return steady() && c.ready(); })) << "on top: " << topName();
            // A screen can be quiet for a moment between one answer and the request that follows
            // from it. The drain lets such a follow-up start, and the second wait then covers it,
            // so that the turn does not begin with an answer outstanding.
            uitest::drain(10);
            ASSERT_TRUE(settle([&] { return steady() && c.ready(); })) << "on top: " << topName();
            ASSERT_NO_FATAL_FAILURE(turnAndBack(c.name, false, [&] { return steady(); }));
            // For a case whose screen is the menu itself this presses nothing, since the loop in
            // backTo ends at once.
            ASSERT_NO_FATAL_FAILURE(backTo(menu));
        }
    }

    // Back by the bar's back button until the screen is on top.
    void backTo(ViewController* screen)
    {
        // At most four presses. Each waits until another screen is on top and the transition is
        // over, so that the next press does not land in the middle of an animation. The result of
        // the wait is not looked at: if a press leads nowhere, the assertion after the loop
        // reports the screen that is still on top.
        for (int turn = 0; turn < 4 && top() != screen; ++turn) {
            ViewController* leaving = top();
            back();
            settle([&] { return top() != leaving && !delegate->NavController->isTransitioning(); });
        }
        ASSERT_EQ(top(), screen) << topName();
    }

    // A section of a menu closed, unless it is closed already (so that a
    // row of the same text in a later section is the one found).
    void closeSection(ViewController* menu, const QString& caption)
    {
        // The section is scrolled to first, and its header looked up after that.
        ASSERT_NO_FATAL_FAILURE(scrollToSection(menu, caption));
        SectionHeaderView* header = sectionHeader(menu, caption);
        ASSERT_NE(header, nullptr) << "no section " << qPrintable(caption);
        // A click toggles the section, so clicking a closed one would open it.
        if (header->opened())
            click(header);
    }

    template <typename T>
    T* topAs() const
    {
        // Null when nothing is on top or when the top screen is of another type, so each use has
        // to test the result before reading from it.
        return dynamic_cast<T*>(top());
    }
    // A list of a query host once it has answered.
    template <typename Host>
    static bool answered(Host* host)
    {
        // A null host or a list not yet made counts as unanswered, which lets callers pass topAs()
        // straight in. An empty list that has been answered counts as answered; cases that need
        // content ask for rows as well.
        return host && host->listView() && !host->listView()->isAwaitingReply();
    }

    // A security code typed into an order form's code field, Enter, and the
    // quote's name shown.
    void typeCode(TextField* field, const QString& code, const std::function<QString()>& name, const QString& expected)
    {
        // The name is passed as a function so that the label is read anew at each poll. Just the
        // name is awaited here; amounts that arrive later belong in the case's ready check.
        type(field, code);
        pressEnter();
        ASSERT_TRUE(settle([&] { return name() == expected; })) << qPrintable(name());
    }

    // The trading session ended from the menu's section's 退出 and its
    // 确定: home.
    void exitTrading(ViewController* menu, const QString& section)
    {
        // The menu must be on top, as it is after turnEach. The session has to end here, because
        // logInAgain expects the 交易 item to lead to the login form and not back to the menu of the
        // old account.
        ASSERT_NO_FATAL_FAILURE(openRow(menu, section, QStringLiteral("退出")));
        AlertView* confirm = waitForAlert(QStringLiteral("退出委托"));
        ASSERT_NE(confirm, nullptr);
        clickAlert(confirm, 1);
        ASSERT_TRUE(waitForTop(manager()->homeScreen())) << topName();
    }

    // 交易 on the home screen's bottom bar with the mobile user verified:
    // the account login form, turned before it is filled, then the kind,
    // the account and the password up to the kind's menu.
    void logInAgain(int kind, const QString& account, ViewController* menu)
    {
        ASSERT_NO_FATAL_FAILURE(clickTradeItem());
        auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
        ASSERT_TRUE(waitForTop(login)) << topName();
        ASSERT_TRUE(settle([&] { return steady(); }));
        ASSERT_NO_FATAL_FAILURE(turnAndBack("login_form", false, [&] { return steady(); }));
        SegmentedControl* kinds = login->kindControl();
        // The click goes to the middle of the chosen segment, counted from 0. With a control 300
        // wide and three segments, each is 100 wide, and kind 1 gives (1 + 0.5) * 100 = 150.
        const qreal width = kinds->bounds().width() / kinds->numberOfSegments();
        clickAt(kinds, PointF((kind + 0.5) * width, kinds->bounds().height() / 2));
        // Checked before anything is typed, so that a missed segment shows up here and not later
        // as a login that fails for the wrong kind of account.
        ASSERT_EQ(kinds->selectedSegmentIndex(), kind);
        ASSERT_NO_FATAL_FAILURE(retype(login->accountList()->textField(), account));
        type(login->passwordField(), QStringLiteral("111111"));
        // Enter in the password field sends the form; no button is clicked.
        pressEnter();
        ASSERT_TRUE(waitForTop(menu)) << topName();
    }
};

TEST_F(TradeTurnRoadTest, EveryTradingScreenIsLetterboxedAndComesBackAsItWas)
{
    // The first table needs this account because its hk_ cases run in the same session as the
    // ordinary ones.
    ASSERT_NO_FATAL_FAILURE(logInWithHKAccount());
    ViewController* menu = slot(tradeslot::kTradeMenu);
    const QString order = QStringLiteral("委托下单");
    const QString queries = QStringLiteral("委托查询");
    const QString others = QStringLiteral("其他业务");
    const QString hk = QStringLiteral("港股通");
    const QString wealth = QStringLiteral("澜金理财");
    // These screens are looked up once and used by reference in the lambdas below. The lambdas run
    // inside turnEach, while these locals are still alive.
    EntrustBuy* stockForm = dynamic_cast<EntrustBuy*>(slot(EntrustBuy::kSlot));
    // One host serves several queries: 委托撤单 and 当日委托 here, and two lists of the option account
    // further down. Its being on top does not tell which query it shows, so the cases depend on
    // returning to the menu in between.
    auto* queryHost = dynamic_cast<CollectionQueriesController*>(slot(tradeslot::kQueryHost));
    ViewController* fundMenu = slot(tradeslot::kFundMenu);
    ViewController* listedFundMenu = slot(tradeslot::kListedFundMenu);
    ViewController* neeqMenu = slot(tradeslot::kNeeqMenu);
    ViewController* repurchaseMenu = slot(tradeslot::kRepurchaseMenu);
    // The returned check copies the pointer, since the parameter is gone by the time the check is
    // polled.
    const auto onTop = [&](ViewController* screen) { return [this, screen] { return top() == screen; }; };
    // The open section of a row of the same text as another section's.
    const auto onlyOpen = [&](const QString& section) {
        // Closes the other three sections before opening the wanted one. For example, onlyOpen(hk)
        // closes 委托下单, 委托查询 and 澜金理财, so that 委托买入 can be found nowhere but under 港股通.
        for (const QString& other : {order, queries, hk, wealth}) {
            if (other != section) {
                ASSERT_NO_FATAL_FAILURE(closeSection(menu, other));
            }
        }
        ASSERT_NO_FATAL_FAILURE(openSection(menu, section));
    };

    // The order of the cases matters. stock_sell and cancel_list click their rows without opening
    // a section: they use 委托下单 as stock_buy left it open. Keep them after stock_buy and before the
    // hk_ cases, which close that section.
    const QList<Case> stock = {
        {"stock_menu", [] {}, onTop(menu)},
        {"stock_buy",
         [&] {
             ASSERT_NO_FATAL_FAILURE(onlyOpen(order));
             clickMenuRow(menu, QStringLiteral("委托买入"));
             ASSERT_TRUE(waitForTop(stockForm)) << topName();
             ASSERT_NO_FATAL_FAILURE(typeCode(stockForm->tfStockCode(), QStringLiteral("600000"),
                                              [&] { return stockForm->lbStockName()->text(); },
                                              QStringLiteral("浦发银行")));
         },
         [&] { return top() == stockForm && !stockForm->tfAvailbaleAmount()->text().isEmpty(); }},
        {"stock_sell", [&] { clickMenuRow(menu, QStringLiteral("委托卖出")); },
         [&] { return top() == stockForm && stockForm->title() == QStringLiteral("委托卖出"); }},
        {"cancel_list", [&] { clickMenuRow(menu, QStringLiteral("委托撤单")); },
         [&] { return top() == queryHost && answered(queryHost); }},
        {"holdings", [&] { openRow(menu, queries, QStringLiteral("资金股份")); },
         [&] {
             // Rows are asked for on top of the answer, so that the turn is made with holdings on
             // the screen and an empty list does not pass.
             auto* host = topAs<AssetQueryController>();
             return answered(host) && !host->listView()->rows().isEmpty();
         }},
        {"today_orders", [&] { openRow(menu, queries, QStringLiteral("当日委托")); },
         [&] { return top() == queryHost && answered(queryHost); }},
        {"history_orders", [&] { openRow(menu, queries, QStringLiteral("历史委托")); },
         [&] { return answered(topAs<HistoricalCommissionController>()); }},
        {"bank_transfer", [&] { openRow(menu, QStringLiteral("银证转账"), QStringLiteral("银行转证券")); },
         [&] {
             // The form comes on top before its records do, so its type alone is not enough.
             auto* form = topAs<BankTransferForm>();
             return form && !form->records().isEmpty();
         }},
        {"fund_menu", [&] { openRow(menu, others, QStringLiteral("开放式基金")); }, onTop(fundMenu)},
        {"fund_purchase",
         [&] {
             // The way through the fund menu is taken again in each of these cases, because
             // turnEach goes back to the trading menu after every one.
             ASSERT_NO_FATAL_FAILURE(openRow(menu, others, QStringLiteral("开放式基金")));
             clickMenuRow(fundMenu, QStringLiteral("基金申购"));
         },
         [&] { return topAs<FundEntrustSG>() != nullptr; }},
        {"fund_holdings",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openRow(menu, others, QStringLiteral("开放式基金")));
             clickMenuRow(fundMenu, QStringLiteral("份额明细"));
         },
         [&] {
             // This host offers its list through listRowView() and not listView(), so answered()
             // does not fit and the same test is written out.
             auto* host = topAs<FundQueriesCOntroller>();
             return host && host->listRowView() && !host->listRowView()->isAwaitingReply();
         }},
        {"listed_fund_menu", [&] { openRow(menu, others, QStringLiteral("场内基金")); }, onTop(listedFundMenu)},
        {"listed_fund_purchase",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openRow(menu, others, QStringLiteral("场内基金")));
             clickMenuRow(listedFundMenu, QStringLiteral("场内申购"));
         },
         [&] { return topAs<IFundEntrustSG>() != nullptr; }},
        {"neeq_menu", [&] { openRow(menu, others, QStringLiteral("股转系统")); }, onTop(neeqMenu)},
        {"neeq_order",
         [&] {
             // Goes through the NEEQ menu to the order form. The form is taken from its slot and
             // waited for before the code is typed, so that the keys do not reach the menu.
             ASSERT_NO_FATAL_FAILURE(openRow(menu, others, QStringLiteral("股转系统")));
             clickMenuRow(neeqMenu, QStringLiteral("限价买入"));
             auto* form = dynamic_cast<NSBPriceTransactionViewController*>(slot(tradeslot::kNeeqOrder));
             ASSERT_TRUE(waitForTop(form)) << topName();
             ASSERT_NO_FATAL_FAILURE(typeCode(form->tfStockCode(), QStringLiteral("430017"),
                                              [form] { return form->lbStockName()->text(); },
                                              QStringLiteral("朔衡股份")));
         },
         [&] {
             // The quote's name comes before the 可买数量 its price asks for.
             auto* form = topAs<NSBPriceTransactionViewController>();
             return form && !form->tfAvailbaleAmount()->text().isEmpty();
         }},
        {"repurchase_menu", [&] { openRow(menu, others, QStringLiteral("报价回购")); }, onTop(repurchaseMenu)},
        {"repurchase_products",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openRow(menu, others, QStringLiteral("报价回购")));
             clickMenuRow(repurchaseMenu, QStringLiteral("新开回购"));
         },
         [&] { return top() == host() && host()->listRowView() && !host()->listRowView()->rows().isEmpty(); }},
        {"repurchase_order",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openRow(menu, others, QStringLiteral("报价回购")));
             clickMenuRow(repurchaseMenu, QStringLiteral("新开回购"));
             // The product list must have arrived before its first row can be clicked.
             WTPRCollectionTableView* products = waitForRepoList(0);
             ASSERT_NE(products, nullptr) << topName();
             ASSERT_NO_FATAL_FAILURE(clickRow(products, 0));
             // Clicking the row raises an alert that the list itself holds. Its button 1 leads on
             // to the order form, which the ready check waits for.
             ASSERT_NE(products->detailAlert(), nullptr);
             clickAlert(products->detailAlert(), 1);
         },
         [&] {
             // The funds are filled in after the form appears. Turning before that would compare a
             // screen whose text is still changing.
             auto* form = topAs<PriceRepurchase>();
             return form && !form->fundsField()->text().isEmpty();
         }},
        {"hk_order",
         [&] {
             // 委托买入 is also a row of 委托下单, which the earlier cases left open, and its order form
             // is a different one.
             ASSERT_NO_FATAL_FAILURE(onlyOpen(hk));
             clickMenuRow(menu, QStringLiteral("委托买入"));
             auto* form = dynamic_cast<HKEntrustBuyAndSell*>(slot(tradeslot::kHKConnectOrder));
             ASSERT_TRUE(waitForTop(form)) << topName();
             ASSERT_NO_FATAL_FAILURE(typeCode(form->tfStockCode(), QStringLiteral("00700"),
                                              [form] { return form->lbStockName()->text(); },
                                              QStringLiteral("腾讯控股")));
         },
         [&] {
             auto* form = topAs<HKEntrustBuyAndSell>();
             // The name has already been awaited by typeCode. This waits for the price step in the
             // quote panel as well.
             return form && !form->infoView()->minPriceChangeLab()->text().isEmpty();
         }},
        {"hk_today_orders",
         [&] {
             // 当日委托 is a row of 委托查询 too, opened by today_orders. With that section still open,
             // the click could find the ordinary list.
             ASSERT_NO_FATAL_FAILURE(onlyOpen(hk));
             clickMenuRow(menu, QStringLiteral("当日委托"));
         },
         [&] { return answered(topAs<WTHKStocksListController>()); }},
        {"bank_wealth_subscribe",
         [&] {
             ASSERT_NO_FATAL_FAILURE(onlyOpen(wealth));
             clickMenuRow(menu, QStringLiteral("银行理财认购"));
         },
         [&] { return topAs<DJRProductSubscribeViewController>() != nullptr; }},
        {"bank_wealth_cancels",
         [&] {
             ASSERT_NO_FATAL_FAILURE(onlyOpen(wealth));
             clickMenuRow(menu, QStringLiteral("银行理财撤单"));
         },
         [&] {
             auto* list = topAs<WTMultiFinancialListController>();
             return list && list->title().contains(QStringLiteral(" / "));
         }},
        {"esign_menu", [&] { windowEntry(QStringLiteral("电子签约")); },
         [&] {
             // The menu must hold exactly 10 entries. With nine or eleven the case never gets
             // ready and the wait runs out.
             auto* esign = topAs<TradeEContactMenu>();
             return esign && esign->currencyArray().size() == 10;
         }},
        {"esign_agreement",
         [&] {
             ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("电子签约")));
             auto* esign = dynamic_cast<TradeEContactMenu*>(slot(tradeslot::kESignMenu));
             ASSERT_TRUE(waitForTop(esign)) << topName();
             // The same entries are awaited before the click, since the menu can be on top before
             // they are in.
             ASSERT_TRUE(settle([&] { return esign->currencyArray().size() == 10; }));
             clickMenuRow(esign, QStringLiteral("风险揭示书"));
         },
         [&] { return topAs<AgreemengSignController>() != nullptr; }},
    };
    // Leaves the trading menu on top, where exitTrading finds the row that ends the session.
    ASSERT_NO_FATAL_FAILURE(turnEach(menu, stock));

    // The credit account: its menu, the credit order form and the lists.
    ASSERT_NO_FATAL_FAILURE(exitTrading(menu, QStringLiteral("设置")));
    ViewController* marginMenu = slot(tradeslot::kMarginMenu);
    // Kinds count from 0 along the segments of the login form: 1 is the credit account here, 2 the
    // option account below.
    ASSERT_NO_FATAL_FAILURE(logInAgain(1, QStringLiteral("20001000"), marginMenu));
    const QString marginQueries = QStringLiteral("综合查询");
    // Shared by margin_today_orders and margin_contracts, which differ in the row that leads to
    // it.
    auto* marginHost = dynamic_cast<MarginQueriesController*>(slot(tradeslot::kMarginQueries));
    const QList<Case> margin = {
        {"margin_menu", [] {}, onTop(marginMenu)},
        {"margin_credit_buy",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openRow(marginMenu, QStringLiteral("信用交易"), QStringLiteral("融资买入")));
             auto* form = dynamic_cast<MarginTransaction*>(slot(tradeslot::kCreditOrder));
             ASSERT_TRUE(waitForTop(form)) << topName();
             ASSERT_NO_FATAL_FAILURE(typeCode(form->tfStockCode(), QStringLiteral("600000"),
                                              [form] { return form->lbStockName()->text(); },
                                              QStringLiteral("浦发银行")));
         },
         [&] {
             // typeCode returns as soon as the name is shown; the available amount comes later,
             // and the case waits for it here.
             auto* form = topAs<MarginTransaction>();
             return form && !form->tfAvailbaleAmount()->text().isEmpty();
         }},
        {"margin_today_orders", [&] { openRow(marginMenu, marginQueries, QStringLiteral("当日委托")); },
         [&] { return top() == marginHost && answered(marginHost); }},
        {"margin_holdings", [&] { openRow(marginMenu, marginQueries, QStringLiteral("资金股份")); },
         [&] {
             auto* assets = topAs<MarginAssetQueryController>();
             return answered(assets) && !assets->listView()->rows().isEmpty();
         }},
        {"margin_contracts",
         [&] {
             // The contract queries have a menu of their own, so two clicks lead to the list and
             // two steps lead back.
             ASSERT_NO_FATAL_FAILURE(openRow(marginMenu, marginQueries, QStringLiteral("合约查询")));
             clickMenuRow(slot(tradeslot::kContractMenu), QStringLiteral("未了结融资负债订单"));
         },
         [&] { return top() == marginHost && answered(marginHost); }},
    };
    ASSERT_NO_FATAL_FAILURE(turnEach(marginMenu, margin));

    // The option account: its menu, the option order form and the lists.
    ASSERT_NO_FATAL_FAILURE(exitTrading(marginMenu, QStringLiteral("系统设置")));
    ViewController* optionMenu = slot(StockOptionMenu::kSlot);
    ASSERT_NO_FATAL_FAILURE(logInAgain(2, QStringLiteral("30001000"), optionMenu));
    const QString optionQueries = QStringLiteral("综合查询");
    const QList<Case> option = {
        {"option_menu", [] {}, onTop(optionMenu)},
        {"option_buy_open",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openRow(optionMenu, QStringLiteral("期权交易"), QStringLiteral("买入开仓")));
             auto* form = dynamic_cast<StockOptionPositionViewController*>(slot(StockOptionPositionViewController::kSlot));
             ASSERT_TRUE(waitForTop(form)) << topName();
             ASSERT_NO_FATAL_FAILURE(typeCode(form->tfContractCode(), QStringLiteral("10004003"),
                                              [form] { return form->lbContractName()->text(); },
                                              QStringLiteral("50ETF购3月2600")));
         },
         [&] {
             // The number of available positions is the last thing awaited after the contract's
             // name, so the form is turned with it filled in.
             auto* form = topAs<StockOptionPositionViewController>();
             return form && !form->lbAvailPositionNumber()->text().isEmpty();
         }},
        {"option_today_orders", [&] { openRow(optionMenu, optionQueries, QStringLiteral("当日委托查询")); },
         [&] { return top() == queryHost && answered(queryHost); }},
        {"option_assets", [&] { openRow(optionMenu, optionQueries, QStringLiteral("期权资产持仓")); },
         [&] {
             // The assets come first, then the positions.
             auto* assets = topAs<StockOptionAssetQueryController>();
             return assets && !assets->assetsData().isEmpty() && assets->listRowView()
                 && !assets->listRowView()->rows().isEmpty();
         }},
        {"option_cancels", [&] { clickSection(optionMenu, QStringLiteral("撤单")); },
         [&] { return top() == queryHost && answered(queryHost); }},
    };
    ASSERT_NO_FATAL_FAILURE(turnEach(optionMenu, option));
}

} // namespace
