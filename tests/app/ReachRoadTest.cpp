// The screens reached only by a row, an icon or a window entry that once
// was missing, walked in the assembled application by clicks from the home
// screen: the usage guide under 系统设置, the partner wealth menu (汀屿理财)
// and its new-share page, the exchange option list (期权) and an option
// chain, a web page whose site refuses with the view's own failure page and
// its 重试; after the ordinary login 报价回购 and the bank-wealth section;
// after the margin login the collateral transfer in and out, the transfer
// history, the credit debts, the liability summaries, the credit-limit
// change with its history, the online vote and the credit limits; and the
// window menu's 服务中心 and 营业部查询 over a trading screen.

#include "TradeRoadSupport.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/web/WebView.h"
#include "ui/browser/BroPageController.h"
#include "ui/branches/ServiceCenterViewController.h"
#include "ui/products/OptionListViewController.h"
#include "ui/products/StockOptionListViewController.h"
#include "ui/service-contract/CustomerVote.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-margin/CreditScreens.h"
#include "ui/trade-margin/PartnerWealthMenu.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-wealth/BankWealthLists.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/widgets/ClassicCaseViewTip.h"

#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <functional>

using namespace roadtest;

namespace {

constexpr int kSettingsIcon = 1018;
constexpr int kNewsIcon = 1015;
constexpr int kPartnerWealthIcon = 13;
constexpr int kOptionsIcon = 10018;

class ReachRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_reach_road");
        TradeRoadFixture::SetUp();
    }
    QnvMainScreenController* home() { return manager()->homeScreen(); }
    // A row of the table on top by its text.
    void clickRow(const QString& text)
    {
        View* row = findRowText(top()->view(), text);
        ASSERT_NE(row, nullptr) << "no row " << qPrintable(text);
        while (row && !dynamic_cast<TableViewCell*>(row))
            row = row->superview();
        click(row);
    }
    template <class Screen>
    Screen* waitForTopOf()
    {
        Screen* screen = nullptr;
        settle([&] { return (screen = dynamic_cast<Screen*>(top())) != nullptr; });
        return screen;
    }
    // Back until the screen is on top again: the bar's back button, or the
    // browser's own 返回.
    void backTo(ViewController* screen)
    {
        for (int i = 0; i < 6 && top() != screen; ++i) {
            View* button = delegate->NavController->navigationBar()->backButton();
            if (!button || !shown(button))
                button = navButton(QStringLiteral("返回"));
            ASSERT_NO_FATAL_FAILURE(click(button));
            settle([&] { return !delegate->NavController->isTransitioning(); });
        }
        ASSERT_TRUE(waitForTop(screen)) << topName();
    }
    // A trading screen by its slot, opened from the menu on top by its
    // section and row, shot, and left again.
    // ready: what shows that the screen's answer is in, where a spinner
    // does not say so.
    void visit(ViewController* menu, const QString& section, const QString& row, int expected, const char* step,
               const std::function<bool()>& ready = {})
    {
        ASSERT_NO_FATAL_FAILURE(openRow(menu, section, row));
        ASSERT_TRUE(waitForTop(slot(expected))) << qPrintable(row) << " opened " << topName();
        ASSERT_TRUE(answered()) << qPrintable(row) << " still waits";
        if (ready) {
            ASSERT_TRUE(settle(ready)) << qPrintable(row) << " never filled";
        }
        shot(step);
        ASSERT_NO_FATAL_FAILURE(backTo(menu));
    }
    // Until the screen on top shows no spinning wait: its answer is in.
    bool answered()
    {
        // By dynamic_cast: the views are no QObject classes of their own, so
        // findChildren<ActivityIndicatorView*> would take any view.
        return settle([&] {
            const auto views = top()->view()->findChildren<View*>();
            return std::none_of(views.begin(), views.end(), [](View* view) {
                const auto* spinner = dynamic_cast<const ActivityIndicatorView*>(view);
                return spinner && spinner->isAnimating() && shown(spinner);
            });
        });
    }
    // Until the browser's page has drawn the peer's black page.
    // The peer's page drawn: its black ground, and its white heading at the
    // top left (the ground comes a frame before the text).
    bool pageDrawn()
    {
        return settle([] {
            const QImage shot = Screen::main().hostWidget()->grab().toImage();
            const qreal dpr = shot.devicePixelRatio();
            const auto at = [&](int x, int y) { return shot.pixelColor(QPointF(x * dpr, y * dpr).toPoint()); };
            if (at(300, 400) != QColor(Qt::black))
                return false;
            for (int y = 80; y < 125; ++y) {
                for (int x = 10; x < 80; ++x) {
                    if (at(x, y).lightness() > 180)
                        return true;
                }
            }
            return false;
        });
    }
    // The web peer refusing connections (its open ones dropped), or not.
    void setWebRefusing(bool refusing)
    {
        QJsonObject fault{{QStringLiteral("cmd"), QStringLiteral("fault")},
                          {QStringLiteral("mode"), refusing ? QStringLiteral("refuse") : QStringLiteral("none")}};
        if (refusing)
            fault.insert(QStringLiteral("drop"), true);
        webPeer.control(fault);
    }
    // Whether the web peer takes connections again.
    bool webPeerListens()
    {
        return settle([&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(webPeer.port(QStringLiteral("http"))));
            return probe.waitForConnected(200);
        });
    }
};

TEST_F(ReachRoadTest, HomeIconsSettingsAndTheOrdinaryMenusReachTheirScreens)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());

    // 系统设置 → 操作指引: the usage guide slides in; 关闭 slides it out.
    ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home(), kSettingsIcon));
    ASSERT_TRUE(settle([&] { return findRowText(top()->view(), QStringLiteral("操作指引")) != nullptr; }))
        << topName();
    ASSERT_NO_FATAL_FAILURE(clickRow(QStringLiteral("操作指引")));
    ClassicCaseViewTip* guide = nullptr;
    ASSERT_TRUE(settle([&] {
        for (View* v : delegate->NavController->view()->window()->subviews()) {
            if (auto* tip = dynamic_cast<ClassicCaseViewTip*>(v))
                guide = tip;
        }
        return guide && shown(guide->closeBtn());
    }));
    EXPECT_EQ(guide->caseView()->imgArray().size(), 4);
    shot("usage_guide");
    click(guide->closeBtn());
    ASSERT_TRUE(settle([&] {
        for (View* v : delegate->NavController->view()->window()->subviews()) {
            if (dynamic_cast<ClassicCaseViewTip*>(v))
                return false;
        }
        return true;
    }));
    ASSERT_NO_FATAL_FAILURE(backTo(home()));

    // 汀屿理财: its 新股申购 row opens the new-share page in the browser.
    ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home(), kPartnerWealthIcon));
    auto* wealth = waitForTopOf<KvxFinancingController>();
    ASSERT_NE(wealth, nullptr) << topName();
    shot("partner_wealth");
    ASSERT_NO_FATAL_FAILURE(clickRow(QStringLiteral("新股申购")));
    auto* browser = dynamic_cast<BroPageController*>(manager()->screenAt(QnvViewControllerMgr::kBrowserScreen));
    ASSERT_TRUE(waitForTop(browser)) << topName();
    ASSERT_TRUE(settle([&] { return browser->subWebView() && !browser->subWebView()->isHidden(); }));
    EXPECT_EQ(browser->subWebView()->url().path(), QStringLiteral("/wap/html/1/stock/xgfxsswt.html"));
    EXPECT_TRUE(pageDrawn());
    shot("new_share_page");
    ASSERT_NO_FATAL_FAILURE(backTo(home()));

    // 期权: the exchange's option list; 正股关联, an underlying searched,
    // and its option chain.
    ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home(), kOptionsIcon));
    auto* options = waitForTopOf<StockOptionListViewController>();
    ASSERT_NE(options, nullptr) << topName();
    ASSERT_TRUE(settle([&] { return !options->optionListRowView()->rows().isEmpty(); }));
    shot("option_list");
    Button* titleTap = nullptr;
    for (View* v : options->navigationItem()->titleView()->subviews()) {
        if (auto* b = dynamic_cast<Button*>(v))
            titleTap = b;
    }
    click(titleTap);
    ASSERT_NO_FATAL_FAILURE(clickRow(QStringLiteral("正股关联")));
    ASSERT_EQ(options->currentType(), StockOptionListViewController::kStockPage);
    type(options->searchField(), QStringLiteral("600000"));
    click(options->searchButton());
    auto* chain = waitForTopOf<OptionListViewController>();
    ASSERT_NE(chain, nullptr) << topName();
    EXPECT_EQ(chain->stockCode(), QStringLiteral("SH600000"));
    ASSERT_TRUE(settle([&] { return !chain->listRowView()->rows().isEmpty(); }));
    shot("option_chain");
    ASSERT_NO_FATAL_FAILURE(backTo(home()));

    // A page whose site refuses: the view's own page, then 重试 loads it.
    setWebRefusing(true);
    ASSERT_NO_FATAL_FAILURE(clickHomeIcon(home(), kNewsIcon));
    ASSERT_TRUE(waitForTop(browser)) << topName();
    ASSERT_TRUE(settle([&] {
        return browser->subWebView() && !browser->subWebView()->isHidden() && browser->subWebView()->isShowingFailure();
    }));
    EXPECT_NE(findText(browser->subWebView(), QStringLiteral("网页无法打开")), nullptr);
    EXPECT_NE(findText(browser->subWebView(), QStringLiteral("127.0.0.1")), nullptr);
    shot("page_refused");
    setWebRefusing(false);
    ASSERT_TRUE(webPeerListens());
    click(browser->subWebView()->retryButton());
    ASSERT_TRUE(settle([&] { return !browser->subWebView()->isShowingFailure(); }));
    EXPECT_TRUE(browser->subWebView()->engineView()->isVisible());
    EXPECT_TRUE(pageDrawn());
    shot("page_retried");
    ASSERT_NO_FATAL_FAILURE(backTo(home()));

    // The ordinary account: 其他业务 → 报价回购, and the bank-wealth section.
    auto* menu = slot(0);
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), menu));
    visit(menu, QStringLiteral("其他业务"), QStringLiteral("报价回购"), RepurchaseMenu::kSlot, "quote_repurchase");
    ASSERT_NO_FATAL_FAILURE(openRow(menu, QStringLiteral("澜金理财"), QStringLiteral("银行理财认购")));
    auto* subscribe = waitForTopOf<DJRProductSubscribeViewController>();
    ASSERT_NE(subscribe, nullptr) << topName();
    // The products below the form are in before the shot.
    ASSERT_NE(waitForList(subscribe, [&] { return subscribe->listView(); }), nullptr) << "no products";
    shot("bank_wealth_subscribe");
    ASSERT_NO_FATAL_FAILURE(backTo(menu));
    ASSERT_NO_FATAL_FAILURE(clickMenuRow(menu, QStringLiteral("银行理财撤单")));
    auto* cancels = waitForTopOf<WTMultiFinancialListController>();
    ASSERT_NE(cancels, nullptr) << topName();
    // The page count joins the title once the list's answer is in.
    ASSERT_TRUE(settle([&] { return cancels->title().contains(QStringLiteral(" / ")); }))
        << cancels->title().toStdString();
    shot("bank_wealth_cancels");

    // The window menu's entries over a trading screen.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("服务中心")));
    ASSERT_NE(waitForTopOf<ServiceCenterViewController>(), nullptr) << topName();
    shot("service_centre_over_trading");
}

TEST_F(ReachRoadTest, TheMarginMenusReachEveryCreditScreen)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ViewController* menu = slot(tradeslot::kMarginMenu);
    ASSERT_NO_FATAL_FAILURE(logInFromHome(1, QStringLiteral("20001000"), menu));

    // 担保品划转: in, out and the history.
    ASSERT_NO_FATAL_FAILURE(openRow(menu, QStringLiteral("担保品划转"), QStringLiteral("担保品转入")));
    auto* entrust = dynamic_cast<CollateralEntrustController*>(slot(tradeslot::kCollateralEntrust));
    ASSERT_TRUE(waitForTop(entrust)) << topName();
    EXPECT_EQ(entrust->title(), QStringLiteral("担保品转入"));
    EXPECT_EQ(entrust->tx0()->text(), QStringLiteral("普通转信用"));
    shot("collateral_in");
    ASSERT_NO_FATAL_FAILURE(backTo(menu));
    ASSERT_NO_FATAL_FAILURE(clickMenuRow(menu, QStringLiteral("担保品转出")));
    ASSERT_TRUE(waitForTop(entrust)) << topName();
    EXPECT_EQ(entrust->tx0()->text(), QStringLiteral("信用转普通"));
    ASSERT_NO_FATAL_FAILURE(backTo(menu));
    visit(menu, QStringLiteral("担保品划转"), QStringLiteral("划转流水查询"), tradeslot::kCollateralHistory,
          "collateral_history");

    // 综合查询 → 信用负债查询; 合约查询 → the two liability summaries.
    visit(menu, QStringLiteral("综合查询"), QStringLiteral("信用负债查询"), tradeslot::kCreditDebt, "credit_debts");
    ASSERT_NO_FATAL_FAILURE(openRow(menu, QStringLiteral("综合查询"), QStringLiteral("合约查询")));
    ViewController* contracts = slot(tradeslot::kContractMenu);
    for (const QString& summary : {QStringLiteral("融资负债汇总"), QStringLiteral("融券负债汇总")}) {
        ASSERT_NO_FATAL_FAILURE(clickMenuRow(contracts, summary));
        ASSERT_TRUE(waitForTop(slot(tradeslot::kLiabilitySummary))) << topName();
        EXPECT_TRUE(slot(tradeslot::kLiabilitySummary)->title().startsWith(summary));
        // The page count joins the title once the list's answer is in.
        ASSERT_TRUE(settle([&] { return slot(tradeslot::kLiabilitySummary)->title().contains(QStringLiteral(" / ")); }))
            << slot(tradeslot::kLiabilitySummary)->title().toStdString();
        shot("liability_summary");
        ASSERT_NO_FATAL_FAILURE(backTo(contracts));
    }
    ASSERT_NO_FATAL_FAILURE(backTo(menu));

    // 其他业务: the credit-limit change, its history, the online vote.
    visit(menu, QStringLiteral("其他业务"), QStringLiteral("授信变更"), tradeslot::kCreditChange, "credit_change", [&] {
        auto* change = dynamic_cast<CreditchangesController*>(slot(tradeslot::kCreditChange));
        return change && !change->tfCurrentFunds()->text().isEmpty();
    });
    ASSERT_NO_FATAL_FAILURE(openRow(menu, QStringLiteral("其他业务"), QStringLiteral("授信变更查询")));
    ASSERT_TRUE(waitForTop(slot(tradeslot::kCreditChangeForm))) << topName();
    shot("credit_change_dates");
    click(findText(top()->view(), QStringLiteral("查看")));
    ASSERT_TRUE(waitForTop(slot(tradeslot::kCreditChangeList))) << topName();
    // The page count joins the title once the list's answer is in.
    ASSERT_TRUE(settle([&] { return slot(tradeslot::kCreditChangeList)->title().contains(QStringLiteral(" / ")); }))
        << slot(tradeslot::kCreditChangeList)->title().toStdString();
    shot("credit_change_history");
    ASSERT_NO_FATAL_FAILURE(backTo(menu));
    visit(menu, QStringLiteral("其他业务"), QStringLiteral("网上投票"), tradeslot::kCustomerVote, "online_vote");

    // The window menu: the credit limits, then the branch menu over them.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("资产上限查询")));
    ASSERT_TRUE(waitForTop(slot(tradeslot::kCreditLimits))) << topName();
    auto* limits = dynamic_cast<MarginCreditLimitQueryVerticalViewController*>(slot(tradeslot::kCreditLimits));
    ASSERT_NE(limits, nullptr);
    ASSERT_TRUE(settle([&] { return !limits->rowTitles().isEmpty(); })) << "the limits' answer";
    shot("credit_limits");
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("营业部查询")));
    auto* branches = waitForTopOf<AppointOpenAccountListController>();
    ASSERT_NE(branches, nullptr) << topName();
    EXPECT_EQ(branches->viewType(), 1);
    shot("branch_menu_over_trading");
}

} // namespace
