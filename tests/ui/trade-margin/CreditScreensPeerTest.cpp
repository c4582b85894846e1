// The credit limits and the statement against the peer: the limit
// application (130) with the current limits of 12352, refused with the
// server's text and accepted with its number; the application history
// through its date form (132, 131) before and after the peer approves it;
// the limits on their side (117); the statement's tabs (36); the searches
// of credit sources, targets and collateral (38, 39); the credit account's
// new-share centre (112, 113) from the wealth entry; the partner wealth menu
// (market entry 13); bad input that sends nothing.

#include "MarginTestSupport.h"

#include "platform/Clock.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-margin/CreditScreens.h"
#include "ui/trade-margin/MarginMoneyCenter.h"
#include "ui/trade-margin/MarginSourceScreens.h"
#include "ui/trade-margin/PartnerWealthMenu.h"

#include <QtCore/QTimeZone>

namespace {

using namespace margintest;

class CreditScreensTest : public MarginPeerTest {
protected:
    void SetUp() override
    {
        MarginPeerTest::SetUp();
        logInMargin();
    }
    CreditchangesController* limitForm() { return screen<CreditchangesController>(tradeslot::kCreditChange); }
    CreditchangesForm* dateForm() { return screen<CreditchangesForm>(tradeslot::kCreditChangeForm); }
    CreditchangesTableController* history() { return screen<CreditchangesTableController>(tradeslot::kCreditChangeList); }
    // The limit form from the menu, its current limits in.
    void openLimitForm()
    {
        backToMenu();
        openFromMenu(QStringLiteral("授信变更"), limitForm());
        // The form is up before its limits are. The confirm button stays off until they are known,
        // so a test that pressed earlier would get no confirmation.
        ASSERT_TRUE(settle([&] { return limitForm()->limitsKnown(); }));
    }
    static void choose(EntrustDropDownList* list, int row)
    {
        list->setShowList(true);
        list->didSelectRow(*list->listView(), IndexPath{0, row});
    }
    // Kind row, new limit, "确认": the confirmation.
    AlertView* apply(int kind, const QString& limit)
    {
        // The kind decides which current limit the form shows and which of the two limits the new
        // figure replaces, so it is chosen before the press.
        choose(limitForm()->changeTypeList(), kind);
        limitForm()->tfChangedFunds()->setText(limit);
        limitForm()->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
        // Read right after the press, without waiting. It is nullptr when the form did not ask for
        // confirmation, as with an empty limit or limits not yet known.
        return limitForm()->alertMsg();
    }
    // The history of the default range, from the menu through the date form.
    CreditChangesList* openHistory()
    {
        backToMenu();
        menu()->marginMenuEnter(QStringLiteral("授信变更查询"));
        if (!waitForTop(dateForm()))
            return nullptr;
        // Confirms the form with its dates untouched, which is why the tests can compare the
        // request with getStart() and getEnd().
        dateForm()->iconAction();
        if (!waitForTop(history()) || !waitForList(history()->listView()))
            return nullptr;
        // Callers take the pointer afresh from each call and do not keep the one from an earlier
        // visit.
        return history()->listView();
    }
    QString limitRow(MarginFigureTable* table, const QString& title)
    {
        const int i = int(table->rowTitles().indexOf(title));
        // "(none)" tells a missing title apart from a title without a value, for which
        // QList::value() gives an empty string.
        return i < 0 ? QStringLiteral("(none)") : table->rowValues().value(i);
    }
    void approve()
    {
        // Goes to the peer as a control command and not as a trading request, so the client learns
        // of the approval when it next asks.
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("approve_limits")},
                            {QStringLiteral("account"), kMarginAccount}});
    }
};

TEST_F(CreditScreensTest, AnApplicationIsListedAndItsLimitsHoldOnceApproved)
{
    openLimitForm();
    EXPECT_EQ(limitForm()->title(), QStringLiteral("授信变更"));
    EXPECT_EQ(limitForm()->tfAccount()->text(), kMarginAccount);
    EXPECT_EQ(limitForm()->tfCurrentFunds()->text(), QStringLiteral("200000.00"));
    EXPECT_EQ(fieldOf(lastRequest(12352), "1277"), QStringLiteral("1"));
    choose(limitForm()->changeTypeList(), 1);
    // Checked with no wait after the choice: both current limits are already in the form, and the
    // row just picks the one to show.
    EXPECT_EQ(limitForm()->tfCurrentFunds()->text(), QStringLiteral("100000.00"));

    // The short limit unchanged: the server refuses, the form stays.
    AlertView* confirm = apply(1, QStringLiteral("100000.00"));
    ASSERT_NE(confirm, nullptr);
    tap(confirm, 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("申请额度与当前额度相同")));
    dismissAll();
    // A refusal keeps the form open for another try, while an accepted application leads back to
    // the menu further down.
    EXPECT_EQ(top(), limitForm());

    // A new financing limit goes with the current short one.
    confirm = apply(0, QStringLiteral("350000"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title(), QStringLiteral("授信额度变更"));
    // The message shows the new limit as it was typed, 350000, next to the current one as the
    // server gave it, 200000.00.
    EXPECT_TRUE(confirm->message().contains(QStringLiteral("变更后新额度：350000\n当前额度：200000.00")));
    saveScreenshotWithAlert(navigation->view(), confirm, QStringLiteral("trade_margin_credit_change"));
    tap(confirm, 1);
    const QString number = awaitContract();
    // ASSERT, because this number is compared with the history's row below; without it that check
    // would mean nothing.
    ASSERT_TRUE(number.startsWith(QStringLiteral("SX")));
    const QJsonObject sent = lastRequest(12420);
    EXPECT_EQ(fieldOf(sent, "1475"), QStringLiteral("350000"));
    // The request carries both limits. Just the financing one was changed, so the short one goes
    // along with its present value, 100000.00.
    EXPECT_EQ(fieldOf(sent, "1485"), QStringLiteral("100000.00"));
    // The accepted figure is cleared. After "返回" on the confirmation it stays, as the bad-input
    // test checks.
    EXPECT_TRUE(limitForm()->tfChangedFunds()->text().isEmpty());
    tap(alertStarting(kSuccess), 0);
    ASSERT_TRUE(waitForTop(menu()));

    // The history of the form's dates lists it pending, then approved.
    CreditChangesList* list = openHistory();
    ASSERT_NE(list, nullptr);
    const QJsonObject asked = lastRequest(12422);
    // The dates asked for have to be the ones in the form, so the history covers the range the
    // user saw.
    EXPECT_EQ(fieldOf(asked, "1022"), dateForm()->getStart());
    EXPECT_EQ(fieldOf(asked, "1023"), dateForm()->getEnd());
    EXPECT_EQ(fieldOf(asked, "1277"), QStringLiteral("10"));
    // One row for two attempts: the refused application for the unchanged short limit is not
    // listed.
    ASSERT_EQ(list->rows().size(), 1);
    EXPECT_EQ(cell(list, 0, "1042"), number);
    EXPECT_EQ(cell(list, 0, "1043"), QStringLiteral("待审批"));
    EXPECT_EQ(history()->title(), QStringLiteral("授信变更查询 1 / 1"));
    // Approved between two visits: the list read before shows the application pending, and the one
    // opened after it shows it approved.
    approve();
    list = openHistory();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cell(list, 0, "1043"), QStringLiteral("已批准"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_credit_change_history"));

    // The limits now: on their side (117) and in the form.
    backToMenu();
    auto* limits = screen<MarginCreditLimitQueryVerticalViewController>(tradeslot::kCreditLimits);
    mgr()->switchCurView(tradeslot::kCreditLimits);
    ASSERT_TRUE(waitForTop(limits));
    ASSERT_TRUE(settle([&] { return !limits->rowTitles().isEmpty(); }));
    EXPECT_EQ(limits->title(), QStringLiteral("资产上限查询"));
    // The 350000 applied for comes back with two decimals. Before the approval this limit was
    // 200000.00.
    EXPECT_EQ(limitRow(limits, QStringLiteral("融资额度")), QStringLiteral("350000.00"));
    EXPECT_EQ(limitRow(limits, QStringLiteral("币种")), QStringLiteral("人民币"));
    EXPECT_TRUE(limits->alertLabel()->isHidden());
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_credit_limits"));
    // Opened again to ask for the limits anew. Row 0 must now show the approved figure, where the
    // same form showed 200000.00 at the start.
    openLimitForm();
    EXPECT_EQ(limitForm()->tfCurrentFunds()->text(), QStringLiteral("350000.00"));
}

TEST_F(CreditScreensTest, BadInputShowsTheMessageAndSendsNothing)
{
    // Confirm waits for the current limits: a failed 12352 leaves it off.
    set(QStringLiteral("fail"),
        QJsonObject{{QStringLiteral("12352"), QJsonObject{{QStringLiteral("code"), -7}, {QStringLiteral("count"), 1}}}});
    // The failure is set with a count of 1, so it hits this opening of the form. openLimitForm()
    // further down gets its limits.
    backToMenu();
    openFromMenu(QStringLiteral("授信变更"), limitForm());
    // The request is waited for first, because the limits are unknown before any answer too and
    // the second condition would hold at once.
    ASSERT_TRUE(peerRead(12352, 1) && settle([&] { return !limitForm()->limitsKnown(); }));
    EXPECT_FALSE(limitForm()->confirmButton()->isEnabled());
    EXPECT_EQ(apply(0, QStringLiteral("1000")), nullptr);

    openLimitForm();
    EXPECT_TRUE(limitForm()->confirmButton()->isEnabled());
    // With the limits in, an empty figure is what stops this press: a message and no confirmation.
    EXPECT_EQ(apply(0, QString()), nullptr);
    EXPECT_NE(alertStarting(QStringLiteral("  客户号和变更后新额度都必须填写。")), nullptr);
    dismissAll();
    // No more than the request carries.
    TextField* field = limitForm()->tfChangedFunds();
    field->setText(QString(19, u'9'));
    // With 19 digits in the field, a twentieth typed at the end (position 19, replacing nothing)
    // is turned down.
    EXPECT_FALSE(limitForm()->shouldChangeCharacters(*field, 19, 0, QStringLiteral("9")));
    // "返回" on the confirmation sends nothing and keeps the value.
    AlertView* confirm = apply(0, QStringLiteral("300000"));
    ASSERT_NE(confirm, nullptr);
    tap(confirm, 0);
    // The 300000 from apply() replaced the nineteen nines and is still there after the
    // confirmation was declined, ready to be sent later.
    EXPECT_EQ(field->text(), QStringLiteral("300000"));

    // Dates the wrong way round: the picker goes back, "查看" opens nothing.
    backToMenu();
    menu()->marginMenuEnter(QStringLiteral("授信变更查询"));
    ASSERT_TRUE(waitForTop(dateForm()));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_credit_change_form"));
    const QString end = dateForm()->getEnd();
    // One day after the end date is the earliest start that is out of order. With an end of
    // 20240131 this gives 20240201: QDate carries the month over, which adding 1 to the text would
    // not.
    dateForm()->changedDate(QDate::fromString(end, QStringLiteral("yyyyMMdd")).addDays(1).toString(QStringLiteral("yyyyMMdd")));
    EXPECT_NE(alertStarting(QStringLiteral("起始日期不能比结束日期晚！")), nullptr);
    EXPECT_EQ(dateForm()->getEnd(), end);
    dismissAll();
    // Covers the whole test: neither the blocked applications nor the declined one sent a 12420,
    // and the wrong dates sent no 12422.
    EXPECT_EQ(requestCount(12420), 0);
    EXPECT_EQ(requestCount(12422), 0);
}

TEST_F(CreditScreensTest, TheStatementShowsOneTabPerConfiguredGroup)
{
    backToMenu();
    auto* statement = screen<MarginBalanceTable>(tradeslot::kMarginBalance);
    openFromMenu(QStringLiteral("资产负债查询"), statement);
    // The titles can stand without values, as the failure below shows, so the wait is for the
    // values.
    ASSERT_TRUE(settle([&] { return !statement->rowValues().isEmpty(); }));
    EXPECT_EQ(statement->title(), QStringLiteral("资产负债查询"));
    EXPECT_EQ(statement->groupNames(),
              (QStringList{QStringLiteral("资产信息"), QStringLiteral("负债信息"), QStringLiteral("授信额度")}));
    // ASSERT, since first() below must not be called on an empty list. Three tabs match the three
    // group names.
    ASSERT_EQ(statement->tabs().size(), 3);
    // Three and a half tabs fit the width: 320 / 3.5 is 91.4, kept as the whole number 91.
    EXPECT_EQ(statement->tabs().first()->frame().width(), 91);  // 320 / 3.5
    EXPECT_EQ(statement->selectedMarker()->frame().x(), 53);
    EXPECT_EQ(statement->rowTitles().first(), QStringLiteral("总资产"));
    EXPECT_EQ(fieldOf(lastRequest(12326), "1277"), QStringLiteral("10"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_statement"));

    statement->toolbarAction(2);
    // Tabs count from 0, so toolbarAction(2) picks the third group, 授信额度, whose financing row is
    // read below.
    EXPECT_EQ(statement->curpape(), 2);
    // For tab 2 this makes 212 + 53 - 10 = 255, against 53 for the first tab.
    EXPECT_EQ(statement->selectedMarker()->frame().x(), 106 * 2 + 53 - 10);
    EXPECT_EQ(limitRow(statement, QStringLiteral("融资额度")), QStringLiteral("200000.00"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_statement_limits"));

    // A failure shows the server's text; the titles stay without values.
    set(QStringLiteral("fail"), QJsonObject{{QStringLiteral("12326"),
                                            QJsonObject{{QStringLiteral("code"), -7},
                                                        {QStringLiteral("text"), QStringLiteral("系统繁忙")}}}});
    // The statement is left and opened again so that a new 12326 request meets the failure.
    backToMenu();
    openFromMenu(QStringLiteral("资产负债查询"), statement);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("系统繁忙")));
    EXPECT_EQ(statement->rowTitles().first(), QStringLiteral("总资产"));
    // The first visit had filled the values. They must be gone, so that old figures do not stand
    // under the error as if they were current.
    EXPECT_TRUE(statement->rowValues().isEmpty());
}

TEST_F(CreditScreensTest, SearchesFindOneCodeOrSayThereIsNone)
{
    // One screen serves the sources, both target lists and the collateral list, so the tests tell
    // them apart by the title.
    auto* sources = screen<MarginSourceQueryTable>(tradeslot::kMarginSources);
    const auto search = [&](const QString& code) {
        sources->tx0()->setText(code);
        sources->searchBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        // The button being enabled again marks the end of a search, whether it found the code,
        // found none or failed.
        return settle([&] { return sources->searchBtn()->isEnabled(); });
    };
    backToMenu();
    openFromMenu(QStringLiteral("融券券源查询"), sources);
    ASSERT_TRUE(waitForList(sources->listView()));
    EXPECT_TRUE(sources->title().startsWith(QStringLiteral("融券券源查询 1 / "))) << sources->title().toStdString();
    EXPECT_FALSE(sources->listView()->rows().isEmpty());
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_sources"));

    // A short code: the message, nothing sent.
    const int pages = requestCount(12154);
    sources->tx0()->setText(QStringLiteral("60000"));
    // Called directly and without a wait: a code of five digits is turned down at once, and the
    // button has to stay usable.
    sources->search();
    EXPECT_NE(alertStarting(QStringLiteral("股票代码位数为6位，请重新输入！")), nullptr);
    EXPECT_TRUE(sources->searchBtn()->isEnabled());
    dismissAll();
    EXPECT_EQ(requestCount(12154), pages);

    struct Case {
        const char* code;
        const char* shown;  // the start of the alert
    };
    // Both outcomes of a valid search end in an alert, with the details of the code or with 无记录,
    // so one loop can check them.
    for (const Case& c : {Case{"000001", "证券代码: 000001"}, Case{"999999", "无记录"}}) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(search(QString::fromLatin1(c.code)));
        EXPECT_EQ(fieldOf(lastRequest(12154), "1036"), QString::fromLatin1(c.code));
        EXPECT_NE(alertStarting(QString::fromUtf8(c.shown)), nullptr);
        dismissAll();
    }
    // A failed search shows the server's text and the button works again.
    set(QStringLiteral("fail"), QJsonObject{{QStringLiteral("12154"),
                                            QJsonObject{{QStringLiteral("code"), -7},
                                                        {QStringLiteral("text"), QStringLiteral("系统繁忙")}}}});
    // The failure set above meets this search. The wait inside search() already proves that the
    // button works again.
    ASSERT_TRUE(search(QStringLiteral("000001")));
    EXPECT_NE(alertStarting(QStringLiteral("系统繁忙")), nullptr);
    dismissAll();
    set(QStringLiteral("fail"), QJsonObject{{QStringLiteral("12154"), QJsonValue::Null}});

    // The targets through their menu (39), the collateral from the menu.
    auto* targets = screen<UnderlyingSecuritiesMenu>(tradeslot::kUnderlyingMenu);
    backToMenu();
    openFromMenu(QStringLiteral("标的证券查询"), targets);
    EXPECT_EQ(targets->labels(), (QStringList{QStringLiteral("可融资标的"), QStringLiteral("可融券标的")}));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_targets_menu"));
    const struct {
        const char* row;
        int function;
        const char* title;
    } lists[] = {{"可融资标的", 12252, "融资标的查询"}, {"可融券标的", 12254, "融券标的查询"}};
    for (const auto& l : lists) {
        // Back to the menu before each row. In the second round the sources screen would otherwise
        // still be on top, and waitForTop() would be satisfied by the old list.
        navigation->popToViewController(targets, false);
        targets->menuEnter(QString::fromUtf8(l.row));
        ASSERT_TRUE(waitForTop(sources));
        ASSERT_TRUE(waitForList(sources->listView()));
        EXPECT_TRUE(sources->title().startsWith(QString::fromUtf8(l.title)));
        EXPECT_GE(requestCount(l.function), 1);
    }
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_targets"));
    backToMenu();
    openFromMenu(QStringLiteral("担保品证券查询"), sources);
    ASSERT_TRUE(waitForList(sources->listView()));
    EXPECT_TRUE(sources->title().startsWith(QStringLiteral("担保品查询 1 / ")));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_collateral_securities"));
}

TEST_F(CreditScreensTest, TheWealthEntryOpensTheCreditAccountsNewShareCentre)
{
    // Set by the credit login; jumpToMoney() below has to lead to the credit account's menu.
    EXPECT_EQ(trade->MoneyCenterType, 2);
    auto* centreMenu = screen<MarginMoneyCenterMenu>(tradeslot::kMarginMoneyCenterMenu);
    auto* centre = screen<MarginMoneyCenterController>(tradeslot::kMarginMoneyCenter);
    entry.jumpToMoney(*market);
    ASSERT_TRUE(waitForTop(centreMenu));
    EXPECT_EQ(centreMenu->title(), QStringLiteral("理财中心"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_money_center_menu"));

    const struct {
        const char* row;
        int function;
        const char* shot;
    } lists[] = {{"申购新股", 13082, "trade_margin_money_center_new_shares"},
                 {"委托查询", 12138, "trade_margin_money_center_orders"},
                 {"新股申购额度查询", 12558, "trade_margin_money_center_quota"},
                 {"配号查询", 12510, "trade_margin_money_center_numbers"},
                 {"中签查询", 12522, "trade_margin_money_center_wins"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.row);
        // Each row is entered from the menu, so waitForTop() cannot be met by the list of the
        // round before.
        navigation->popToViewController(centreMenu, false);
        centreMenu->marginMenuEnter(QString::fromUtf8(l.row));
        ASSERT_TRUE(waitForTop(centre));
        ASSERT_TRUE(waitForList(centre->listView()));
        EXPECT_TRUE(centre->title().startsWith(QString::fromUtf8(l.row) + QStringLiteral(" 1 / ")))
            << centre->title().toStdString();
        EXPECT_EQ(fieldOf(lastRequest(l.function), "1277"), QStringLiteral("14"));
        // The date bar is shown for 配号查询 (12510) and 中签查询 (12522) and hidden for the other three
        // lists. For 12522 the right side is false, so the panel must be visible.
        EXPECT_EQ(centre->panel()->isHidden(), l.function != 12510 && l.function != 12522);
        saveScreenshot(navigation->view(), QString::fromLatin1(l.shot));
    }
    // The date bar's "确定" asks the first page of the dates shown.
    const int asked = requestCount(12522);
    centre->beginDate()->setText(QStringLiteral("2024-01-05"));
    // The loop ended on 中签查询, so the date belongs to function 12522. The field shows 2024-01-05
    // and the request carries it without dashes, 20240105.
    centre->doQuery();
    ASSERT_TRUE(waitForList(centre->listView()));
    EXPECT_EQ(requestCount(12522), asked + 1);
    EXPECT_EQ(fieldOf(lastRequest(12522), "1022"), QStringLiteral("20240105"));

    // A share on its subscription day is confirmed into the new-share form;
    // one of another day is not.
    navigation->popToViewController(centreMenu, false);
    centreMenu->marginMenuEnter(QStringLiteral("申购新股"));
    ASSERT_TRUE(waitForTop(centre));
    ASSERT_TRUE(waitForList(centre->listView()));
    // The test needs two rows: row 1, which is not on its subscription day, and row 0, which is.
    ASSERT_GE(centre->listView()->rows().size(), 2);
    tapRow(centre->listView(), 1);
    EXPECT_NE(alertStarting(QStringLiteral("不在申购日，您不能申购。")), nullptr);
    dismissAll();
    // The subscription day is the exchange's: at 01:30 in Beijing a
    // desktop west of it still has the day before, and the share of the
    // Beijing day is on its subscription day all the same.
    const ListNormal* first = centre->listView()->engineRow(0);
    ASSERT_NE(first, nullptr);
    // The day is read from the row itself, so the fake clock below matches whatever date the peer
    // gives its first share.
    const QDate day = QDate::fromString(WTRow::valueOfTag(*first, u"9018"), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(day.isValid());
    for (const char* tz : {"UTC", "Europe/London", "America/New_York"}) {
        SCOPED_TRACE(tz);
        // The zone is set before the clock is made, because toLocalTime() on the next line
        // converts with the zone in force at that moment.
        qnvtest::ScopedTimeZone zone(tz);
        // 01:30 in Shanghai (UTC+8) is 17:30 UTC on the day before, and earlier still by the clock
        // in New York, so the local date is one behind in all three zones.
        FakeClock clock(QDateTime(day, QTime(1, 30), QTimeZone(QByteArrayLiteral("Asia/Shanghai"))).toLocalTime());
        tapRow(centre->listView(), 0);
        EXPECT_EQ(alertStarting(QStringLiteral("不在申购日，您不能申购。")), nullptr);
        EXPECT_NE(alertTitled(QStringLiteral("申购新股确认信息")), nullptr);
        dismissAll();
    }
    // The loop dismissed its alerts, so the row is tapped once more for the confirmation that is
    // carried through here.
    tapRow(centre->listView(), 0);
    ASSERT_NE(centre->subscriptionAlert(), nullptr);
    EXPECT_EQ(centre->subscriptionAlert()->title(), QStringLiteral("申购新股确认信息"));
    const QString code = cell(centre->listView(), 0, "9017");
    // The code kept for the form has to be that of the tapped row.
    EXPECT_EQ(centre->strCode(), code);
    saveScreenshotWithAlert(navigation->view(), centre->subscriptionAlert(),
                            QStringLiteral("trade_margin_money_center_subscribe"));
    tap(centre->subscriptionAlert(), 1);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(tradeslot::kNewShare)));

    // A failed list shows the server's text.
    set(QStringLiteral("fail"), QJsonObject{{QStringLiteral("12558"),
                                            QJsonObject{{QStringLiteral("code"), -7},
                                                        {QStringLiteral("text"), QStringLiteral("系统繁忙")}}}});
    // From the menu again, so that opening the row sends the 12558 that has been set to fail.
    navigation->popToViewController(centreMenu, false);
    centreMenu->marginMenuEnter(QStringLiteral("新股申购额度查询"));
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("系统繁忙")));
}

// The share a row of 申购新股 opened by the keys: back from its form (the
// centre builds its list afresh), the ring is on that row again and the
// arrows go on from it.
TEST_F(CreditScreensTest, TheNewShareRowThatOpenedTheFormHasTheRingBack)
{
    auto* centreMenu = screen<MarginMoneyCenterMenu>(tradeslot::kMarginMoneyCenterMenu);
    auto* centre = screen<MarginMoneyCenterController>(tradeslot::kMarginMoneyCenter);
    entry.jumpToMoney(*market);
    ASSERT_TRUE(waitForTop(centreMenu));
    centreMenu->marginMenuEnter(QStringLiteral("申购新股"));
    ASSERT_TRUE(waitForTop(centre));
    ASSERT_TRUE(waitForList(centre->listView()));
    ASSERT_GE(centre->listView()->rows().size(), 2);
    // A QPointer, because the list view may be deleted when the centre builds a new one; it then
    // turns null instead of pointing at a dead object.
    const QPointer<View> first = centre->listView();
    // The first share is on its subscription day: Enter confirms it into
    // the new-share form.
    key(Qt::Key_Down);
    // With nothing chosen before, the first Down lands on row 0. The end of the test relies on
    // this to tell a restored choice from a new one.
    ASSERT_EQ(keynav::selectedView(), first.data());
    ASSERT_EQ(keynav::selectedItem(), 0);
    key(Qt::Key_Return);
    ASSERT_NE(centre->subscriptionAlert(), nullptr);
    // The second Enter answers the confirmation which the first one opened.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForTop(mgr()->screenAt(tradeslot::kNewShare)));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitForTop(centre));

    // Checks the choice and what is drawn: the item must be chosen in the centre's present list,
    // and the ring must exist and be visible.
    const auto ringedOn = [&](int row) {
        View* ring = keynav::ring();
        return keynav::hasSelection() && keynav::selectedView() == centre->listView()
            && keynav::selectedItem() == row && ring && !ring->isHidden();
    };
    // Waits for a list other than the old one, so the ring is judged on the rebuilt view. If the
    // old view was deleted, first is null and the comparison still holds.
    ASSERT_TRUE(settle([&] { return centre->listView() != first.data() && ringedOn(0); }))
        << "chosen: " << keynav::selectedView() << " item " << keynav::selectedItem();
    key(Qt::Key_Down);
    // From the restored row 0, Down goes to row 1. Had the choice been lost, it would begin at row
    // 0 again.
    EXPECT_TRUE(ringedOn(1)) << "Down started afresh";
}

// While it is shown, the credit account's wealth centre acts on the replies
// of the ordinary wealth centre's requests: the fund companies, the risk
// questionnaire, and the failures of the questionnaire and the risk level.
TEST_F(CreditScreensTest, TheNewShareCentreActsOnTheWealthCentresReplies)
{
    auto* centreMenu = screen<MarginMoneyCenterMenu>(tradeslot::kMarginMoneyCenterMenu);
    entry.jumpToMoney(*market);
    ASSERT_TRUE(waitForTop(centreMenu));
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The reply type sent along with a request marks whose answer it is; the centre goes by it, as
    // the last case below shows.
    const QByteArray wealthRisk = QByteArray::number(replytype::kRiskWealthMenu);

    auto* waiting = new AlertView(QStringLiteral("信息"), QStringLiteral("  查询中，请稍候......"), nullptr,
                                  QStringLiteral("返回"));
    waiting->show();
    // Handing the alert to the menu lets it close the "querying" message when the reply comes.
    centreMenu->setMessage(waiting);
    ASSERT_TRUE(catalogue->request11924("", "0", "100", replytype::kCompaniesWealthMenu));
    ASSERT_TRUE(waitForTop(mgr()->screenAt(58)));
    // Compares pointers without reading from the alert, so it holds even if the alert has been
    // deleted by now.
    EXPECT_FALSE(AlertView::visibleAlerts().contains(waiting));

    // The centre acts on replies while it is shown, so it has to be on top again before the next
    // request.
    navigation->popToViewController(centreMenu, false);
    ASSERT_TRUE(waitForTop(centreMenu));
    ASSERT_TRUE(catalogue->request12184("0", "50", "0", "2", wealthRisk));
    ASSERT_TRUE(waitForTop(mgr()->screenAt(80)));

    for (const char* function : {"12184", "12282"}) {
        SCOPED_TRACE(function);
        navigation->popToViewController(centreMenu, false);
        ASSERT_TRUE(waitForTop(centreMenu));
        set(QStringLiteral("fail"),
            QJsonObject{{QString::fromLatin1(function),
                         QJsonObject{{QStringLiteral("code"), -3}, {QStringLiteral("text"), QStringLiteral("风险服务暂停")},
                                     {QStringLiteral("count"), 1}}}});
        if (QByteArray(function) == "12184")
            ASSERT_TRUE(catalogue->request12184("0", "50", "0", "2", wealthRisk));
        else
            ASSERT_TRUE(catalogue->request12282("2", wealthRisk));
        ASSERT_TRUE(waitForAlertStarting(QStringLiteral("风险服务暂停")));
        AlertView* failure = alertStarting(QStringLiteral("风险服务暂停"));
        EXPECT_EQ(failure->title(), QStringLiteral("提示信息"));
        // A failure has the single button "返回", and the centre stays on top instead of opening the
        // questionnaire's screen.
        EXPECT_EQ(failure->numberOfButtons(), 1);
        EXPECT_EQ(failure->buttonTitleAtIndex(0), QStringLiteral("返回"));
        EXPECT_EQ(navigation->topViewController(), centreMenu);
        dismissAll();
    }

    // Another screen's own replies are not the centre's.
    catalogue->Array1089.clear();
    ASSERT_TRUE(catalogue->request11924("", "0", "100", replytype::kCompaniesFundMenu));
    // Array1089 was emptied before the request, so an entry in it proves that the reply has
    // arrived.
    ASSERT_TRUE(settle([&] { return !catalogue->Array1089.isEmpty(); }));
    // Lets pending work finish, so that a screen opened by mistake would be up before the check
    // that the menu is still on top.
    uitest::drain();
    EXPECT_EQ(navigation->topViewController(), centreMenu);
}

TEST_F(CreditScreensTest, ThePartnerFundRowKnowsTheLogin)
{
    KvxFinancingController partner;
    partner.view();
    EXPECT_EQ(partner.title(), QStringLiteral("汀屿理财"));
    EXPECT_EQ(partner.array(), (QStringList{QStringLiteral("新股申购"), QStringLiteral("开放式基金")}));
    // The controller is not on the navigation stack, so nothing else gives its view a size for the
    // screenshot.
    partner.view()->setFrame(navigation->view()->bounds());
    saveScreenshot(partner.view(), QStringLiteral("market_partner_wealth_menu"));

    // A credit-account login: refused.
    partner.enterRow(1);
    // Row 1 is 开放式基金. The credit login made in SetUp() is what it turns down here.
    EXPECT_NE(alertStarting(QStringLiteral("开放基金不能通过融资融券登陆，请用普通交易登陆")), nullptr);
    dismissAll();
    // No login: asked first, and "取消" sends nothing.
    trade->logout();
    // With the root screen alone on the stack, top() == root below shows that "取消" opened nothing.
    navigation->setViewControllers({root}, false);
    const int verifications = requestCount(13008);
    partner.enterRow(1);
    ASSERT_NE(partner.loginAlert(), nullptr);
    tap(partner.loginAlert(), 0);
    // Gives a request sent by mistake the time to reach the peer before the count is compared.
    drain();
    EXPECT_EQ(requestCount(13008), verifications);
    EXPECT_EQ(top(), root);
    // "确定": the saved user's login starts.
    partner.enterRow(1);
    // Row 1 was entered again, so this is a new alert; button 1 is "确定", where button 0 was "取消".
    tap(partner.loginAlert(), 1);
    // Exactly one login beyond the count taken before the first alert, so the cancelled attempt
    // added none and this one is not sent twice.
    ASSERT_TRUE(peerReadExactly(13008, verifications + 1));
}

} // namespace
