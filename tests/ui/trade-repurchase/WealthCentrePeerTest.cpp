// The wealth centre (43) against the peer: its sections and e-contract
// rows, the dispatch of the rows (section-bound labels, e-contracts by
// state, never by name), risk information, the fund-account agreement and
// the questionnaire consent; the quote-repurchase menu (85) through the
// trading menu's dispatcher; the agreed-repurchase queries (51) over their
// date ranges; screenshots of 43, 49, 50, 51 and 85 with the peer's data.

#include "platform/ui/KeyNavigation.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeHelper.h"

#include "RepurchaseTestSupport.h"

namespace {

using namespace repurchasetest;

// Drives the wealth centre and the repurchase screens from an ordinary account's login and checks
// where each step lands. SetUp leaves the app at the menu behind that login; openCentre brings the
// centre up and waits for its e-contracts, and enter goes back there before handing a row label
// and its section to menuEnter. The tests then look at the top screen, its list type, the alerts,
// and the fields of the last request the peer logged. Replies arrive asynchronously, so a state
// that depends on one is waited for with settle or waitForTop before it is read.
class WealthCentreTest : public RepurchasePeerTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it registers the margin and repurchase screens the tests open
        // after the login. A fatal failure in logInAs returns only from that helper, but
        // googletest then skips the test body.
        RepurchasePeerTest::SetUp();
        logInAs(0);
    }
    MoneyCenterMenu* centre() { return screen<MoneyCenterMenu>(MoneyCenterMenu::kSlot); }
    // Null means the centre never came to the top. The wait for contracts is not checked here, so
    // a centre without contracts is still returned and the caller's own expectations have to catch
    // it.
    MoneyCenterMenu* openCentre()
    {
        dismissAll();
        mgr()->switchCurView(MoneyCenterMenu::kSlot);
        if (!waitForTop(centre()))
            return nullptr;
        // The e-contracts arrive as the first section's rows.
        settle([&] { return !centre()->ECArray().isEmpty(); });
        drain();
        return centre();
    }
    // Taps the header as a user would, so a call on an open section closes it again.
    void toggle(int section) { tapSectionHeader(centre()->tableView(), section); }
    // Back to the centre, then a row of a section.
    void enter(const QString& row, const QString& section)
    {
        // The assertion leaves only this helper. The calling test runs on with the failure
        // recorded, which is why callers still check the screen or alert they expect.
        ASSERT_NE(openCentre(), nullptr);
        // Calls the dispatcher directly, so the row's section need not be open. Both strings
        // matter, since one label can occur in several sections.
        centre()->menuEnter(row, section);
        drain();
    }
    // Turns a timeout into null, so callers assert on the pointer before they use it.
    template <class Screen>
    Screen* waitForScreen(int slot)
    {
        auto* shown = screen<Screen>(slot);
        return waitForTop(shown) ? shown : nullptr;
    }
    // The key navigation's ring shown over a row's cell.
    static void expectRingOn(View* cell)
    {
        ASSERT_NE(cell, nullptr);
        View* ring = keynav::ring();
        ASSERT_NE(ring, nullptr) << "no ring";
        // A view is invisible when an ancestor is hidden even though its own flag is clear, so the
        // whole chain of superviews is walked.
        for (View* up = ring; up; up = up->superview())
            ASSERT_FALSE(up->isHidden()) << "no ring";
        // The ring and the cell need not share a parent, so the ring's bounds are brought into the
        // cell's coordinates before they are compared. Overlap is enough: a ring drawn slightly
        // larger than the cell or offset from it still passes.
        const RectF framed = ring->convertRectToView(ring->bounds(), cell);
        EXPECT_TRUE(framed.intersects(cell->bounds())) << "the ring is off the row";
    }
    void shootWithAlert(AlertView* alert, const QString& name)
    {
        drain(5);
        saveScreenshotWithAlert(navigation->view(), alert, name);
    }
};

TEST_F(WealthCentreTest, SectionsContractsAndRowsGoWhereTheySay)
{
    MoneyCenterMenu* menu = openCentre();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("理财中心"));
    // Fatal because the sections are indexed below; a shorter list would be read out of range.
    ASSERT_EQ(menu->lists().size(), 7);
    const QList<TradeMenuCell>& sections = menu->lists();
    // The first section mirrors the contract array row for row, with field 1862 as the title. The
    // tests below rely on this when they use an index into ECArray as a row number.
    ASSERT_EQ(sections.first().m_arraySubItems.size(), menu->ECArray().size());
    EXPECT_EQ(sections.first().m_arraySubItems.first().m_strTitle,
              menu->ECArray().first().value(QStringLiteral("1862")));
    shoot(QStringLiteral("trade_wealth_centre_closed"));
    toggle(0);
    EXPECT_TRUE(menu->lists().at(0).opened);
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), menu->ECArray().size());
    shoot(QStringLiteral("trade_wealth_centre_contracts"));
    // Closes the contracts again, so the next screenshot shows section 4 as the only one these
    // toggles left open.
    toggle(0);
    toggle(4);
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(4), 11);
    shoot(QStringLiteral("trade_wealth_centre_open"));

    // The three "委托查询" rows by their sections.
    struct Route {
        const char16_t* row;
        const char16_t* section;
        int slot;
        int listType;
    };
    // The pair decides the destination, not the label: 委托查询 leads to the fund queries slot under
    // 岫新通 and 开放基金, but to the price repurchase list with type 5 under 澄益盈.
    const Route routes[] = {
        {u"委托查询", u"岫新通", tradeslot::kFundQueries, 9},
        {u"委托查询", u"开放基金", tradeslot::kFundQueries, 6},
        {u"委托查询", u"澄益盈", tradeslot::kPriceRepurchaseList, 5},
        {u"回购申报", u"澄益盈", tradeslot::kPriceRepurchaseList, 0},
        {u"电子签名约定书", u"澄益汇", tradeslot::kPriceRepurchaseList, 15},
        {u"场外结算合约查询", u"约定购回", WTBackPurchaseController::kSlot, 5},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(QString::fromUtf16(route.row).toStdString());
        // Going through the centre each time keeps the next wait honest. Three routes in a row
        // share the price repurchase slot, and a screen left on top by the previous route would
        // satisfy waitForTop at once.
        enter(QString::fromUtf16(route.row), QString::fromUtf16(route.section));
        ASSERT_TRUE(waitForTop(mgr()->screenAt(route.slot)));
        if (route.slot == tradeslot::kPriceRepurchaseList) {
            EXPECT_EQ(screen<WTPriceRepurchaseController>(route.slot)->listType(), route.listType);
        } else if (route.slot == WTBackPurchaseController::kSlot) {
            EXPECT_EQ(screen<WTBackPurchaseController>(route.slot)->listType(), route.listType);
        }
    }

    // An e-contract row is a contract whatever its name: signed and
    // cancelled ones say so, an unsigned one opens the signing screen.
    ASSERT_NE(openCentre(), nullptr);
    for (const QHash<QString, QString>& contract : centre()->ECArray()) {
        const QString name = contract.value(QStringLiteral("1862"));
        const QString state = contract.value(QStringLiteral("1863"));
        SCOPED_TRACE(name.toStdString());
        // State 1 is signed and 2 is cancelled. Other states are passed over here, since such a
        // row would open the signing screen instead of an alert.
        if (state == u"1" || state == u"2") {
            centre()->menuEnter(name, QStringLiteral("电子签约"));
            drain();
            EXPECT_NE(alertStarting(name + (state == u"1" ? QStringLiteral("已签署！") : QStringLiteral("已取消！"))),
                      nullptr);
            // Clears the alert before the next contract, so that each lookup finds the alert of
            // its own row.
            dismissAll();
        }
    }
    // Request 11924 is the one the fund-account agreement sends in a later test. Comparing the
    // count before and after shows that this label, entered under the e-contract section, neither
    // sends it nor leaves the centre.
    const int before = requestCount(11924);
    centre()->menuEnter(QStringLiteral("基金信息"), QStringLiteral("电子签约"));
    drain();
    EXPECT_EQ(top(), centre());
    EXPECT_EQ(requestCount(11924), before);
}

// A click on a signed contract's row only says so in an alert: the row is
// done with, and shows unselected beside its arrow, the alert up or closed.
TEST_F(WealthCentreTest, AContractRowThatOnlyShowsAnAlertIsLeftUnselected)
{
    MoneyCenterMenu* menu = openCentre();
    ASSERT_NE(menu, nullptr);
    int row = -1;
    // The row < 0 condition stops at the first signed contract. Without one, row stays -1 and the
    // assertion below fails before it can be used as an index.
    for (int i = 0; i < menu->ECArray().size() && row < 0; ++i) {
        if (menu->ECArray().at(i).value(QStringLiteral("1863")) == u"1")
            row = i;
    }
    ASSERT_GE(row, 0) << "the peer has no signed contract";
    // The section must be open before its rows can be scrolled to, and the row is brought into
    // view before its cell is fetched and tapped.
    toggle(0);
    TableView* table = menu->tableView();
    const IndexPath path{0, row};
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
    drain();
    TableViewCell* cell = table->cellForRowAtIndexPath(path);
    ASSERT_NE(cell, nullptr);
    uitest::Finger finger;
    // A real tap instead of menuEnter: selection belongs to the table's handling of the touch,
    // which a direct call to the dispatcher would bypass.
    finger.tap(uitest::screenPoint(cell, rectCenter(cell->bounds())));
    drain();
    const QString name = menu->ECArray().at(row).value(QStringLiteral("1862"));
    AlertView* alert = alertStarting(name + QStringLiteral("已签署！"));
    ASSERT_NE(alert, nullptr);
    // The cell's own flag and the table's selected path are separate pieces of state, so both have
    // to be clear while the alert is still up.
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    tap(alert, 0);
    drain();
    EXPECT_EQ(top(), menu);
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(WealthCentreTest, RiskInformationAgreementAndQuestionnaireConsent)
{
    enter(QStringLiteral("风险信息查询"), QStringLiteral("开放基金"));
    ASSERT_TRUE(settle([] { return alertTitled(QStringLiteral("风险信息查询")) != nullptr; }));
    EXPECT_TRUE(alertTitled(QStringLiteral("风险信息查询"))->message().startsWith(QStringLiteral("当前用户风险等级：")));
    shootWithAlert(alertTitled(QStringLiteral("风险信息查询")), QStringLiteral("trade_wealth_centre_risk"));

    enter(QStringLiteral("基金开户"), QStringLiteral("开放基金"));
    ASSERT_NE(centre()->newalert(), nullptr);
    EXPECT_TRUE(centre()->newalert()->message().contains(QStringLiteral("开放式基金")));
    // Button 1 is the consenting one: it leads on to the fund company screen, and the request is
    // read only once that screen is on top.
    tap(centre()->newalert(), 1);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(MoneyCenterMenu::kFundCompanySlot)));
    EXPECT_EQ(fieldOf(lastRequest(11924), "1277"), QStringLiteral("100"));

    enter(QStringLiteral("基金风险承受能力测评"), QStringLiteral("开放基金"));
    ASSERT_NE(centre()->jjcpalert(), nullptr);
    tap(centre()->jjcpalert(), 1);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(MoneyCenterMenu::kQuestionnaireSlot)));
    EXPECT_EQ(fieldOf(lastRequest(12184), "1671"), QStringLiteral("2"));

    // The information pages lie on the configured information site.
    const QUrl page = MoneyCenterMenu::pageUrl(QStringLiteral("新股资讯"));
    // Without a configured site the URL is invalid and the check is skipped. Only the end of the
    // path is compared, so the host and any leading path may differ between configurations.
    if (page.isValid()) {
        EXPECT_TRUE(page.path().endsWith(QStringLiteral("/lwbk/wml/xgzx/pagexg1.html")));
    }
}

TEST_F(WealthCentreTest, TheRepurchaseMenuOpensScreen49ByTitle)
{
    struct Title {
        const char16_t* title;
        int listType;
    };
    const Title titles[] = {{u"新开回购", 0},     {u"回购申报", 0},        {u"不再续做", 3}, {u"提前购回预约", 2},
                            {u"续做变更", 29},    {u"撤单", 28},           {u"历史成交", 7}, {u"质押券明细查询", 20},
                            {u"报价回购电子签约", -1}, {u"未知", -1}};
    // The list type follows the title, not the row position. Two titles share type 0, and a title
    // with no list screen, such as 报价回购电子签约, gives -1 just like an unknown one.
    for (const Title& t : titles)
        EXPECT_EQ(RepurchaseMenu::listTypeOf(QString::fromUtf16(t.title)), t.listType)
            << QString::fromUtf16(t.title).toStdString();

    // The trading menu's "报价回购" opens the menu; its third row list type 3.
    auto* trading = dynamic_cast<TradeMenu*>(mgr()->screenAt(tradeslot::kTradeMenu));
    ASSERT_NE(trading, nullptr);
    trading->menuEnter(QStringLiteral("报价回购"), QString());
    auto* menu = waitForScreen<RepurchaseMenu>(RepurchaseMenu::kSlot);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->labels().size(), 10);
    shoot(QStringLiteral("trade_repurchase_menu"));
    // Rows count from 0, so index 2 is the third row, yet the list type expected below is 3, the
    // value the table above gives for 不再续做.
    menu->didSelectRow(*menu->tableView(), IndexPath{0, 2});
    auto* host = waitForScreen<WTPriceRepurchaseController>(tradeslot::kPriceRepurchaseList);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->listType(), 3);
}

TEST_F(WealthCentreTest, AgreedRepurchaseQueriesAskTheirRangesAndShowTheirPages)
{
    TradeHelper* helper = TradeHelper::Instance();
    struct Query {
        int listType;
        int request;
        QString begin;
        QString end;
    };
    // Type 0 has no range and sends both dates empty. Type 1 looks forward: it begins at
    // getEndDate, the day on which the ranges of types 2 to 5 end.
    const Query queries[] = {
        {0, 12388, QString(), QString()},
        {1, 12390, helper->getEndDate(), helper->getOneWeekDate()},
        {2, 12394, helper->getBeginDate(), helper->getEndDate()},
        {3, 12396, helper->getBeginDate(), helper->getEndDate()},
        {4, 12398, helper->getBeginDate(), helper->getEndDate()},
        {5, 12400, helper->getBeginDate(), helper->getEndDate()},
    };
    auto* host = screen<WTBackPurchaseController>(WTBackPurchaseController::kSlot);
    for (const Query& q : queries) {
        SCOPED_TRACE(q.listType);
        enter(WTBackPurchaseController::listTitle(q.listType), QStringLiteral("约定购回"));
        ASSERT_TRUE(waitForTop(host));
        // The same host serves each query, so its list view may still be the previous one. The
        // wait needs a view of this type whose reply has arrived; otherwise the rows and title
        // could belong to the query before.
        ASSERT_TRUE(settle([&] {
            return host->listRowView() && host->listRowView()->showType() == q.listType &&
                   !host->listRowView()->isAwaitingReply();
        }));
        WTBPCollectionTableView* list = host->listRowView();
        const QJsonObject sent = lastRequest(q.request);
        EXPECT_EQ(fieldOf(sent, "1206"), QStringLiteral("0"));
        EXPECT_EQ(fieldOf(sent, "1277"), QStringLiteral("14"));
        EXPECT_EQ(fieldOf(sent, "1022"), q.begin);
        EXPECT_EQ(fieldOf(sent, "1023"), q.end);
        // The date fields exist exactly when the type has a range: a missing field for type 1
        // fails here, and so does a present one for type 0.
        EXPECT_EQ(host->beginTextField() != nullptr, q.listType != 0);
        EXPECT_FALSE(list->rows().isEmpty());
        // Rounds up to pages of 14, the number also sent in field 1277: 14 records give 27 / 14 =
        // 1 page, 15 give 28 / 14 = 2, and the title then ends in "1 / 2".
        const int pages = (list->stockCount() + 13) / 14;
        EXPECT_EQ(host->title(), QStringLiteral("%1 1 / %2").arg(WTBackPurchaseController::listTitle(q.listType)).arg(pages));
        shoot(QStringLiteral("trade_agreed_repurchase_%1").arg(q.listType));
    }
    // The detail alert of product information, and a range the wrong way
    // round refused by the server with its text.
    enter(WTBackPurchaseController::listTitle(1), QStringLiteral("约定购回"));
    ASSERT_TRUE(settle([&] { return host->listRowView() && !host->listRowView()->isAwaitingReply(); }));
    tapRow(host->listRowView(), 0);
    ASSERT_NE(alertTitled(QStringLiteral("品种信息查询查询")), nullptr);
    dismissAll();
    // Only the begin date moves; the end stays at its default a week ahead, so the range is
    // reversed. The picker's 2099-12-31 loses its hyphens on the way to the field.
    host->getSelectedDate(*host->pickerView(), QStringLiteral("2099-12-31"));
    EXPECT_EQ(host->beginTextField()->text(), QStringLiteral("20991231"));
    host->queryButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(waitForAlertStarting(QStringLiteral("起始日期不能晚于结束日期")));
    // The reversed range must really have been sent: the refusal comes from the peer, not from a
    // check in the screen.
    EXPECT_EQ(fieldOf(lastRequest(12390), "1022"), QStringLiteral("20991231"));
}

TEST_F(WealthCentreTest, ArrowsAndEnterWalkTheMenusAndTheListRows)
{
    // The centre: the first header, Enter opens its section.
    ASSERT_NE(openCentre(), nullptr);
    // The first Down selects the header of section 0, so Return acts on the section and toggles it
    // open and then closed.
    key(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), centre()->tableView());
    expectRingOn(centre()->tableView()->headerViewForSection(0));
    key(Qt::Key_Return);
    EXPECT_TRUE(centre()->lists().at(0).opened);
    key(Qt::Key_Return);
    EXPECT_FALSE(centre()->lists().at(0).opened);

    // The repurchase menu: the third row opens list type 3.
    mgr()->switchCurView(RepurchaseMenu::kSlot);
    auto* menu = waitForScreen<RepurchaseMenu>(RepurchaseMenu::kSlot);
    ASSERT_NE(menu, nullptr);
    // The first Down lands on row 0, so three presses reach index 2.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    // The desktop's one ring marks the row the arrows chose.
    EXPECT_EQ(keynav::selectedView(), menu->tableView());
    EXPECT_EQ(keynav::selectedItem(), 2);
    expectRingOn(menu->tableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
    key(Qt::Key_Return);
    auto* host = waitForScreen<WTPriceRepurchaseController>(tradeslot::kPriceRepurchaseList);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->listType(), 3);

    // A product row of list type 0 opens its detail; Escape closes it.
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(menu));
    menu->menuEnter(QStringLiteral("新开回购"));
    ASSERT_TRUE(waitForTop(host));
    // The host showed type 3 a moment ago, so being on top proves nothing about its list. The
    // arrow keys must wait for the type 0 view with rows in it, or they would act on the old list
    // or an empty one.
    ASSERT_TRUE(settle([&] {
        return host->listRowView() && host->listRowView()->viewType() == 0 && !host->listRowView()->rows().isEmpty();
    }));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), host->listRowView());
    expectRingOn(host->listRowView()->lTableV()->cellForRowAtIndexPath(IndexPath{0, 1}));
    key(Qt::Key_Return);
    ASSERT_NE(host->listRowView()->detailAlert(), nullptr);
    // Two presses chose index 1, so the alert has to describe the second row's product, 205014.
    EXPECT_TRUE(host->listRowView()->detailAlert()->message().contains(QStringLiteral("205014")));
    key(Qt::Key_Escape);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(WealthCentreTest, ScreenshotsOfTheQuoteRepurchaseScreens)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    for (const char* code : {"205001", "205014"}) {
        // Emptied before each request so that the wait below sees this reply; on the second pass
        // the first product's answer would otherwise end it immediately.
        catalogue->BJHG1042.clear();
        catalogue->request12192({.accountType = "1", .shareholderAccount = "A123456789", .code = code,
            .tag1683 = "3.20", .quantity = "20000", .autoRenew = "1", .tag1684 = "0.72", .endDate = ""});
        ASSERT_TRUE(settle([&] { return !catalogue->BJHG1042.isEmpty(); }));
    }
    auto* host = screen<WTPriceRepurchaseController>(tradeslot::kPriceRepurchaseList);
    // The types are spelled out because they do not form an unbroken range; 8 and 16, for
    // instance, are not among them.
    for (int listType : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 24, 26, 28, 29, 30}) {
        SCOPED_TRACE(listType);
        dismissAll();
        // The host is reused for each type. It has to leave the top first, or waitForTop below
        // would succeed before the new type was shown.
        if (top() == host) {
            mgr()->popView(false);
            ASSERT_TRUE(settle([&] { return top() != host; }));
        }
        // A QPointer becomes null when the old list view is destroyed. A new view that happens to
        // be allocated at the same address is therefore still recognised as different, which a raw
        // pointer could not guarantee.
        const QPointer<WTPRCollectionTableView> previous = host->listRowView();
        mgr()->switchCurView(tradeslot::kPriceRepurchaseList, listType);
        ASSERT_TRUE(waitForTop(host));
        ASSERT_TRUE(settle([&] { return host->listRowView() && host->listRowView() != previous.data(); }));
        // The result is deliberately not asserted, so a list still waiting for its reply is
        // photographed as it stands.
        settle([&] { return !host->listRowView()->isAwaitingReply(); });
        // For these two types a settled list is not enough: the screenshot also waits until
        // lockint() is nonzero.
        if (listType == WTPriceRepurchaseController::kReservedAmount ||
            listType == WTPriceRepurchaseController::kContractChange) {
            ASSERT_TRUE(settle([&] { return host->lockint() != 0; }));
        }
        shoot(QStringLiteral("trade_repurchase_49_%1").arg(listType));
    }
    // The new order form of the first product.
    mgr()->popView(false);
    mgr()->switchCurView(PriceRepurchase::kSlot, 0);
    auto* form = waitForScreen<PriceRepurchase>(PriceRepurchase::kSlot);
    ASSERT_NE(form, nullptr);
    // The funds text is filled in after the form appears, so a screenshot taken straight away
    // could show the field empty.
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));
    shoot(QStringLiteral("trade_repurchase_50"));
}

} // namespace
