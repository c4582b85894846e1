// The trading customer services against the loopback trading peer: the
// e-contract menu (115), the e-contract journal (123, 122) with its range,
// paging and detail, the trading permission status (108) opened and
// cancelled account by account, the customer information (110) with its
// masking, and the online vote (109).

#include "platform/Clock.h"
#include "platform/ui/Screen.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/UtilView.h"
#include "ui/trade-login/RiskScreens.h"

#include "ServiceContractTestSupport.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTimeZone>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

namespace {

using namespace servicetest;
using tradeslot::kCustomerInfo;
using tradeslot::kCustomerVote;
using tradeslot::kEContractFlow;
using tradeslot::kEContractFlowForm;
using tradeslot::kEContractMenu;
using tradeslot::kSignStatus;

class ServicesPeerTest : public ServiceContractPeerTest {
protected:
    void menuEnter(const QString& label) { slot<TradeMenu>(0)->menuEnter(label, QString()); }
    void backToMenu()
    {
        mgr()->switchCurView(0);
        ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    }
};

// ----- e-contract menu

TEST_F(ServicesPeerTest, TheEContractMenuLeadsToTheContractListAndTheStatusQuery)
{
    logIn();
    menuEnter(QStringLiteral("电子合同"));
    auto* menu = slot<EContractMenuController>(kEContractMenu);
    ASSERT_TRUE(waitForTop(menu));
    EXPECT_EQ(menu->title(), QStringLiteral("电子合同"));
    EXPECT_EQ(menu->contractMenuArray(), (QStringList{QStringLiteral("电子合同签署"), QStringLiteral("电子合同签署查询")}));
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 2);
    saveScreenshot(navigation->view(), QStringLiteral("service_econtract_menu"));

    menu->didSelectRow(*menu->tableView(), IndexPath{0, 0});
    EXPECT_TRUE(waitForTop(mgr()->screenAt(49)));
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(menu));
    menu->accessoryButtonTapped(*menu->tableView(), IndexPath{0, 1});
    EXPECT_TRUE(waitForTop(mgr()->screenAt(13)));
}

// ----- journal

TEST_F(ServicesPeerTest, TheJournalListsItsRangePageByPageWithEachRecordsDetail)
{
    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("12438"), 25}});
    logIn();
    auto* form = open<ElectronicContractsFlowForm>(kEContractFlowForm);
    ASSERT_NE(form, nullptr);
    const TradeHelper* helper = TradeHelper::Instance();
    EXPECT_EQ(form->title(), QStringLiteral("电子合同流水查询"));
    EXPECT_EQ(form->getStart(), helper->getBeginDate());
    EXPECT_EQ(form->getEnd(), helper->getEndDate());
    EXPECT_EQ(form->flagdatearray().value(1), helper->flagDate(helper->getEndDate()));
    EXPECT_TRUE(form->flagdatearray().value(1).endsWith(u"日"));
    EXPECT_TRUE(form->isBegin());
    saveScreenshot(navigation->view(), QStringLiteral("service_journal_form"));

    // An end date before the start snaps back; a start ten days before the end is taken.
    const QDate end = QDate::fromString(form->getEnd(), QStringLiteral("yyyyMMdd"));
    form->didSelectRow(*form->tableView(), IndexPath{0, 1});
    EXPECT_TRUE(form->isEnd());
    form->pickerView()->setDate(QDateTime(end.addDays(-40), QTime(12, 0), QTimeZone(QByteArrayLiteral("Asia/Shanghai"))));
    form->changedDate();
    close(QStringLiteral("起始日期不能比结束日期晚！"));
    EXPECT_EQ(form->getEnd(), end.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(form->pickerView()->date().date(), end);
    form->didSelectRow(*form->tableView(), IndexPath{0, 0});
    form->pickerView()->setDate(QDateTime(end.addDays(-10), QTime(12, 0), QTimeZone(QByteArrayLiteral("Asia/Shanghai"))));
    form->changedDate();
    const QString start = end.addDays(-10).toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(form->getStart(), start);

    form->enterBtn()->sendActionsForControlEvents(Control::TouchDown);
    auto* journal = slot<ElectronicContractsFlowController>(kEContractFlow);
    ASSERT_TRUE(waitForTop(journal));
    ElectronicContractsFlow* list = journal->listRowView();
    ASSERT_TRUE(settle([&] { return list->m_rows.size() == 10; }));
    EXPECT_EQ(sent(12438, "1022"), start);
    EXPECT_EQ(sent(12438, "1023"), form->getEnd());
    EXPECT_EQ(sent(12438, "1206"), QStringLiteral("0"));
    EXPECT_EQ(sent(12438, "1277"), QStringLiteral("10"));
    EXPECT_EQ(journal->title(), QStringLiteral("电子合同流水查询 1 / 3"));
    EXPECT_EQ(list->m_Fields.size(), TradeDataEngine::Instance()->Headers12439.size());
    saveScreenshot(navigation->view(), QStringLiteral("service_journal"));
    // A cell holds one line: a fund's name too wide for its column at the
    // list's 16 points is drawn smaller, whole, rather than cut at its end.
    const QString longName = list->m_rows.first()->item(2)->m_title;
    const int column = list->getcolWidth();
    ASSERT_GT(QFontMetricsF(UtilView::GetSysFont2(16)).horizontalAdvance(longName), column) << longName.toStdString();
    for (const WTListRowPtr& row : list->m_rows) {
        for (int c = 1; c < 3; ++c) {
            const QString text = row->item(c)->m_title;
            const int size = ElectronicContractsFlow::cellFontSize(text, column);
            EXPECT_LE(QFontMetricsF(UtilView::GetSysFont2(size)).horizontalAdvance(text), column) << text.toStdString();
            EXPECT_GE(size, 11) << text.toStdString();
        }
    }
    EXPECT_EQ(ElectronicContractsFlow::cellFontSize(list->m_rows.first()->item(1)->m_title, column), 16)
        << "a code that fits keeps the list's size";

    // Paging: 10, 20, then no further; back to 10, 0, then no further.
    const auto pageTo = [&](bool down, const QString& expected) {
        const int before = requestCount(12438);
        down ? list->pageDown() : list->pageUp();
        if (expected.isEmpty()) {
            drain();
            EXPECT_EQ(requestCount(12438), before) << (down ? "down" : "up");
            return;
        }
        ASSERT_TRUE(peerReadExactly(12438, before + 1) && settle([&] { return !list->m_rows.isEmpty(); }));
        EXPECT_EQ(sent(12438, "1206"), expected);
    };
    pageTo(true, QStringLiteral("10"));
    pageTo(true, QStringLiteral("20"));
    ASSERT_TRUE(settle([&] { return list->m_rows.size() == 5; }));
    EXPECT_EQ(journal->title(), QStringLiteral("电子合同流水查询 3 / 3"));
    pageTo(true, QString());
    EXPECT_EQ(list->m_pos, 20);
    pageTo(false, QStringLiteral("10"));
    pageTo(false, QStringLiteral("0"));
    pageTo(false, QString());
    EXPECT_EQ(list->m_pos, 0);

    // A row's detail: every column's title and value.
    ASSERT_TRUE(settle([&] { return list->m_rows.size() == 10; }));
    list->m_rowidx = 2;
    journal->onClicked(list, QVariant());
    ASSERT_TRUE(waitForTitle(QStringLiteral("信息")));
    const QString detail = alertWithTitle(QStringLiteral("信息"))->message();
    EXPECT_TRUE(detail.startsWith(TradeDataEngine::Instance()->Headers12439.value(0) + QStringLiteral(": "))) << detail.toStdString();
    EXPECT_EQ(detail.count(u'\n'), TradeDataEngine::Instance()->Headers12439.size());
    tap(alertWithTitle(QStringLiteral("信息")), 0);
}

// The form's dates are the exchange's: at 01:30 in Beijing a desktop in New
// York still has the day before, and the form and its picker show the
// Beijing day all the same.
TEST_F(ServicesPeerTest, TheJournalsFormAndPickerShowTheExchangesDays)
{
    logIn();
    qnvtest::ScopedTimeZone zone("America/New_York");
    // The clock reads the desktop's local time, as the system's does.
    FakeClock clock(
        QDateTime(QDate(2024, 3, 15), QTime(1, 30), QTimeZone(QByteArrayLiteral("Asia/Shanghai"))).toLocalTime());
    auto* form = open<ElectronicContractsFlowForm>(kEContractFlowForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getEnd(), QStringLiteral("20240315"));
    EXPECT_EQ(form->getStart(), QStringLiteral("20240214"));
    QDateTimeEdit* edit = form->pickerView()->editor();
    EXPECT_EQ(edit->date(), QDate(2024, 2, 14));
    form->didSelectRow(*form->tableView(), IndexPath{0, 1});
    EXPECT_EQ(edit->date(), QDate(2024, 3, 15));
    // Today is the latest day the picker offers.
    EXPECT_EQ(edit->maximumDate(), QDate(2024, 3, 15));
}

// The journal's calendar, opened with a click on the picker's arrow, names
// months and days in Chinese, stays inside the window, and draws the days
// after today (which cannot be chosen) readable on its light ground.
TEST_F(ServicesPeerTest, TheJournalsCalendarIsChineseInsideTheWindowAndReadable)
{
    logIn();
    FakeClock clock(
        QDateTime(QDate(2024, 3, 15), QTime(10, 30), QTimeZone(QByteArrayLiteral("Asia/Shanghai"))).toLocalTime());
    auto* form = open<ElectronicContractsFlowForm>(kEContractFlowForm);
    ASSERT_NE(form, nullptr);
    form->didSelectRow(*form->tableView(), IndexPath{0, 1});
    QDateTimeEdit* edit = form->pickerView()->editor();
    ASSERT_EQ(edit->date(), QDate(2024, 3, 15));
    const QPoint arrow(edit->width() - 6, edit->height() / 2);
    QTest::mouseMove(edit, arrow);
    QTest::mouseClick(edit, Qt::LeftButton, {}, arrow);
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_TRUE(settle([&] { return calendar && calendar->isVisible(); }));
    QWidget* popup = calendar->window();
    drain();

    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("三月"));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int column = 0; column < days->model()->columnCount(); ++column) {
        const QString name = days->model()->index(0, column).data().toString();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.contains(latin)) << qPrintable(name);
    }

    const QRect window = Screen::main().hostWidget()->window()->geometry();
    EXPECT_TRUE(window.contains(popup->frameGeometry())) << "popup " << popup->frameGeometry().x() << ","
                                                         << popup->frameGeometry().y() << " "
                                                         << popup->frameGeometry().width() << "x"
                                                         << popup->frameGeometry().height();

    // Every day cell, 20 March (after today) included, has text that
    // stands out from its ground.
    const QImage shot = popup->grab().toImage();
    shot.save(QStringLiteral(QNV_SCREENSHOT_DIR "/service_journal_calendar.png"));
    const QImage cells = days->viewport()->grab().toImage();
    for (int row = 1; row < days->model()->rowCount(); ++row) {
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QModelIndex index = days->model()->index(row, column);
            const QRect r = days->visualRect(index);
            int darkest = 255;
            int lightest = 0;
            for (int y = r.top() + 1; y < r.bottom(); ++y) {
                for (int x = r.left() + 1; x < r.right(); ++x) {
                    const int g = qGray(cells.pixel(x, y));
                    darkest = std::min(darkest, g);
                    lightest = std::max(lightest, g);
                }
            }
            EXPECT_GT(lightest - darkest, 60) << "row " << row << " column " << column << " "
                                              << qPrintable(index.data().toString());
        }
    }
    QTest::keyClick(calendar, Qt::Key_Escape);
}

TEST_F(ServicesPeerTest, AnEmptyJournalSaysSoAndAnErrorShowsItsText)
{
    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("12438"), 0}});
    logIn();
    ASSERT_NE(open<ElectronicContractsFlowForm>(kEContractFlowForm), nullptr);
    mgr()->switchCurView(kEContractFlow);
    auto* journal = slot<ElectronicContractsFlowController>(kEContractFlow);
    ASSERT_TRUE(waitForTop(journal));
    ElectronicContractsFlow* list = journal->listRowView();
    ASSERT_TRUE(settle([&] { return list->replyCame(); }));
    EXPECT_TRUE(list->m_rows.isEmpty());
    const int before = requestCount(12438);
    list->pageDown();
    list->pageUp();
    drain();
    EXPECT_EQ(requestCount(12438), before);
    saveScreenshot(navigation->view(), QStringLiteral("service_journal_empty"));

    backToMenu();
    failOnce(12438, QStringLiteral("流水查询暂停服务"));
    mgr()->switchCurView(kEContractFlow);
    ASSERT_TRUE(waitForAlert(QStringLiteral("流水查询暂停服务")));
    close(QStringLiteral("流水查询暂停服务"));
    EXPECT_EQ(top(), journal);
}

// ----- trading permissions

// Enter outside a field is the journal form's "查看"; once the journal is
// on top the form no longer hears it.
TEST_F(ServicesPeerTest, EnterOpensTheJournalOfTheFormsDates)
{
    logIn();
    auto* form = open<ElectronicContractsFlowForm>(kEContractFlowForm);
    ASSERT_NE(form, nullptr);
    const int before = requestCount(12438);
    key(Qt::Key_Return);
    auto* journal = slot<ElectronicContractsFlowController>(kEContractFlow);
    ASSERT_TRUE(waitForTop(journal));
    ASSERT_TRUE(peerReadExactly(12438, before + 1));
    EXPECT_EQ(sent(12438, "1022"), form->getStart());
    EXPECT_EQ(sent(12438, "1023"), form->getEnd());
    key(Qt::Key_Return);
    EXPECT_EQ(top(), journal);
    EXPECT_EQ(requestCount(12438), before + 1);
}

class PermissionPeerTest : public ServicesPeerTest {
protected:
    // Opens 交易权限设置 and the permission of that row; waits for its rows.
    SignStatusQuery* openPermission(int row, int accounts)
    {
        menuEnter(QStringLiteral("交易权限设置"));
        auto* list = slot<TradePermissionSet>(107);
        if (!waitForTop(list) || !settle([&] { return TradeCatalogue::Instance()->ARRAY12474.size() == 7; }))
            return nullptr;
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        catalogue->ARRAY12476.clear();
        list->didSelectRow(*list->tableView(), IndexPath{0, row});
        auto* status = slot<SignStatusQuery>(kSignStatus);
        // The screen takes the rows in the reply that fills the engine's list.
        if (!waitForTop(status) || !settle([&] { return catalogue->ARRAY12476.size() == accounts; }) ||
            status->signStatusArray().size() != accounts)
            return nullptr;
        return status;
    }
    static QString cellText(SignStatusQuery* screen, int row, int which)
    {
        auto* cell = dynamic_cast<SignStatusCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
        if (!cell)
            return QStringLiteral("<no cell>");
        return which == 0 ? cell->lbAccount()->text()
                          : which == 1 ? cell->lbStatus()->text() : cell->btnOperate()->currentTitle();
    }
    // Presses a row's button and answers the confirmation with the button.
    void operate(SignStatusQuery* screen, int row, int button)
    {
        auto* cell = dynamic_cast<SignStatusCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
        ASSERT_NE(cell, nullptr);
        press(cell->btnOperate());
        ASSERT_TRUE(waitForTitle(QStringLiteral("协议内容")));
        tap(alertWithTitle(QStringLiteral("协议内容")), button);
        drain();
    }
};

TEST_F(PermissionPeerTest, APermissionOpensAndCancelsAccountByAccount)
{
    logIn();
    SignStatusQuery* screen = openPermission(0, 3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("交易权限设置"));
    EXPECT_EQ(sent(12476, "1925"), QStringLiteral("CYB"));
    // Every account whole, not cut at 19 bytes.
    EXPECT_EQ(sent(12476, "1019"), QStringLiteral("A123456789,0123456789"));
    EXPECT_EQ(sent(12476, "1021"), QStringLiteral("3,2"));
    // Each row named by its own type; the type the client does not know by its code.
    const QStringList accounts{cellText(screen, 0, 0), cellText(screen, 1, 0), cellText(screen, 2, 0)};
    EXPECT_EQ(accounts, (QStringList{QStringLiteral("上海A股  A123456789"), QStringLiteral("深圳A股  0123456789"),
                                     QStringLiteral("7  T10001000")}));
    EXPECT_EQ(cellText(screen, 0, 1), QStringLiteral("状态：未开通"));
    EXPECT_EQ(cellText(screen, 1, 1), QStringLiteral("状态：已开通"));
    EXPECT_EQ(cellText(screen, 1, 2), QStringLiteral("注销"));
    saveScreenshot(navigation->view(), QStringLiteral("service_permission_status"));

    // The confirmation shows the agreement; "取消" sends nothing.
    const int changes = requestCount(12478);
    operate(screen, 0, 0);
    EXPECT_EQ(requestCount(12478), changes);
    auto* cell = dynamic_cast<SignStatusCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    press(cell->btnOperate());
    ASSERT_TRUE(waitForTitle(QStringLiteral("协议内容")));
    EXPECT_TRUE(alertWithTitle(QStringLiteral("协议内容"))->message().startsWith(QStringLiteral("《创业板投资风险揭示书》")));
    tap(alertWithTitle(QStringLiteral("协议内容")), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("开通成功")));
    EXPECT_EQ((QStringList{sent(12478, "1026"), sent(12478, "1021"), sent(12478, "1019"), sent(12478, "1925")}),
              (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("A123456789"), QStringLiteral("CYB")}));
    // The answer closes the screen back to the permission list.
    close(QStringLiteral("开通成功"));
    ASSERT_TRUE(waitForTop(mgr()->screenAt(107)));

    // Next time it shows opened; "注销" cancels with "1".
    screen = openPermission(0, 3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cellText(screen, 0, 1), QStringLiteral("状态：已开通"));
    operate(screen, 1, 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("取消成功")));
    EXPECT_EQ(sent(12478, "1026"), QStringLiteral("1"));
    EXPECT_EQ(sent(12478, "1019"), QStringLiteral("0123456789"));
    close(QStringLiteral("取消成功"));
}

TEST_F(PermissionPeerTest, OddStatesEmptyAgreementsFundsScopeAndErrors)
{
    logIn();
    // 退市整理板 waits for review on the Shanghai account: 开通, sending "0".
    SignStatusQuery* screen = openPermission(3, 3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->signStatusArray().first().str1863, QStringLiteral("2"));
    EXPECT_EQ(cellText(screen, 0, 1), QStringLiteral("状态：未开通"));
    EXPECT_EQ(cellText(screen, 0, 2), QStringLiteral("开通"));
    operate(screen, 0, 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("开通成功")));
    EXPECT_EQ(sent(12478, "1026"), QStringLiteral("0"));
    close(QStringLiteral("开通成功"));
    ASSERT_TRUE(waitForTop(mgr()->screenAt(107)));

    // 北交所 has no agreement text: the change goes without a confirmation; an error shows its text.
    screen = openPermission(6, 3);
    ASSERT_NE(screen, nullptr);
    failOnce(12478, QStringLiteral("权限开通需临柜办理"));
    auto* cell = dynamic_cast<SignStatusCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    press(cell->btnOperate());
    ASSERT_TRUE(waitForAlert(QStringLiteral("权限开通需临柜办理")));
    EXPECT_EQ(alertWithTitle(QStringLiteral("协议内容")), nullptr);
    close(QStringLiteral("权限开通需临柜办理"));
    EXPECT_EQ(top(), screen);
    backToMenu();

    // 债券质押回购 is set on the funds account: no account lists, rows named 资金账号.
    screen = openPermission(5, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sent(12476, "1019") + sent(12476, "1021"), QString());
    EXPECT_EQ(cellText(screen, 0, 0), QStringLiteral("资金账号  10001000"));
}

// ----- customer information

TEST(CustomerInformation, MaskingKeepsTheEndsOfTheIdNumber)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("310101199001011234"), QStringLiteral("31010119******1234")},
        {QStringLiteral("310101900101123"), QStringLiteral("31010******1123")},
        {QStringLiteral("12345678"), QStringLiteral("****5678")},
        {QStringLiteral("12345"), QStringLiteral("*2345")},
        {QStringLiteral("1234"), QStringLiteral("1234")},
        {QString(), QStringLiteral("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomerIF::maskAccount(c.in), c.out) << c.in.toStdString();
    EXPECT_FALSE(CustomerIF::maskAccount(QString()).isNull());
}

TEST_F(ServicesPeerTest, CustomerInformationShowsTheOwnRecordMasked)
{
    logIn();
    menuEnter(QStringLiteral("股东资料"));
    auto* screen = slot<CustomerIF>(kCustomerInfo);
    ASSERT_TRUE(waitForTop(screen));
    EXPECT_EQ(screen->title(), QStringLiteral("客户信息"));
    EXPECT_EQ(screen->tx1()->text(), QStringLiteral("10001000"));
    ASSERT_TRUE(settle([&] { return !screen->tx0()->text().isEmpty(); }));
    EXPECT_EQ((QStringList{screen->tx0()->text(), screen->tx1()->text(), screen->tx2()->text(), screen->tx3()->text()}),
              (QStringList{QStringLiteral("测试客户甲"), QStringLiteral("10001000"), QStringLiteral("31010119******1234"),
                           QStringLiteral("13800000000")}));
    EXPECT_FALSE(screen->tx2()->isEnabled());
    saveScreenshot(navigation->view(), QStringLiteral("service_customer_info"));

    // Leaving empties the fields; a failure shows its text and leaves only the session's account.
    backToMenu();
    EXPECT_EQ(screen->tx0()->text(), QString());
    failOnce(12364, QStringLiteral("客户信息查询失败"));
    mgr()->switchCurView(kCustomerInfo);
    ASSERT_TRUE(waitForAlert(QStringLiteral("客户信息查询失败")));
    EXPECT_EQ(screen->tx1()->text(), QStringLiteral("10001000"));
    EXPECT_EQ(screen->tx2()->text(), QString());
    close(QStringLiteral("客户信息查询失败"));
}

// ----- online vote

class VotePeerTest : public ServicesPeerTest {
protected:
    void SetUp() override
    {
        ServicesPeerTest::SetUp();
        // Shanghai, then two Shenzhen accounts of which the second is the preferred one.
        set(QStringLiteral("accounts"),
            QJsonArray{QJsonObject{{QStringLiteral("account"), QStringLiteral("10001000")},
                                   {QStringLiteral("password"), QStringLiteral("111111")},
                                   {QStringLiteral("name"), QStringLiteral("测试客户甲")},
                                   {QStringLiteral("shareholders"),
                                    QJsonArray{QJsonArray{QStringLiteral("3"), QStringLiteral("A123456789"), QStringLiteral("0")},
                                               QJsonArray{QStringLiteral("2"), QStringLiteral("0123456789"), QStringLiteral("0")},
                                               QJsonArray{QStringLiteral("2"), QStringLiteral("0234567890"), QStringLiteral("1")}}}}});
    }
    CustomerVote* openVote()
    {
        return open<CustomerVote>(kCustomerVote);
    }
    // Types a code as the customer does, and waits for its name.
    bool typeCode(CustomerVote* vote, const QString& code, const QString& name)
    {
        vote->tsname()->setText(QString());
        vote->tx1()->setText(QString());
        vote->tx1()->becomeFirstResponder();
        vote->tx1()->insertText(code);
        return settle([&] { return vote->tsname()->text() == QStringLiteral("(%1)").arg(name); });
    }
};

TEST_F(VotePeerTest, AVoteGoesFromTheAccountOfItsMarketAsTyped)
{
    logIn();
    CustomerVote* vote = openVote();
    ASSERT_NE(vote, nullptr);
    EXPECT_EQ(vote->title(), QStringLiteral("网上投票"));
    EXPECT_EQ(vote->tx0()->text(), QStringLiteral("A123456789"));
    EXPECT_EQ(vote->mArray().size(), 3);

    // A Shenzhen code chooses the preferred Shenzhen account; a Shanghai one the Shanghai account.
    ASSERT_TRUE(typeCode(vote, QStringLiteral("360002"), QStringLiteral("万科投票")));
    EXPECT_EQ(sent(11102, "1036"), QStringLiteral("360002"));
    EXPECT_EQ(vote->tsname()->text(), QStringLiteral("(万科投票)"));
    EXPECT_EQ(vote->tx0()->text(), QStringLiteral("0234567890"));
    EXPECT_EQ(vote->getSelectRow(), 2);
    EXPECT_FALSE(vote->tx1()->isFirstResponder());
    ASSERT_TRUE(typeCode(vote, QStringLiteral("738000"), QStringLiteral("浦发投票")));
    EXPECT_EQ(vote->tx0()->text(), QStringLiteral("A123456789"));
    ASSERT_TRUE(typeCode(vote, QStringLiteral("3600029"), QStringLiteral("万科投票")));
    EXPECT_EQ(vote->tx1()->text(), QStringLiteral("360002"));
    EXPECT_EQ(vote->tx0()->text(), QStringLiteral("0234567890"));

    // The picker's choice.
    vote->done();
    ASSERT_NE(vote->accountSheet(), nullptr);
    EXPECT_EQ(vote->pickerView()->numberOfRowsInComponent(0), 3);
    // The sheet lies over the whole window.
    ASSERT_TRUE(settle([&] { return vote->pickerView()->window() != nullptr; }));
    saveScreenshot(vote->pickerView()->window(), QStringLiteral("service_vote_accounts"));
    vote->didSelectRow(*vote->pickerView(), 1, 0);
    vote->accountSheet()->triggerAction(0);
    drain();
    EXPECT_EQ(vote->tx0()->text(), QStringLiteral("0123456789"));
    ASSERT_TRUE(typeCode(vote, QStringLiteral("360002"), QStringLiteral("万科投票")));

    vote->tx2()->setText(QStringLiteral("1.01"));
    vote->tx3()->setText(QStringLiteral("2"));
    saveScreenshot(navigation->view(), QStringLiteral("service_vote"));
    press(vote->okButton());
    ASSERT_NE(vote->AlertMsg(), nullptr);
    EXPECT_EQ(vote->AlertMsg()->title(), QStringLiteral("网上投票确认信息"));
    EXPECT_EQ(vote->AlertMsg()->message(),
              QStringLiteral("股东账号：0234567890\n证券代码：360002\n证券名称：(万科投票)\n委托价格：1.01\n委托数量：2\n"
                             "   是否交易？\n"));
    // "返回" sends nothing.
    const int votes = requestCount(12246);
    tap(vote->AlertMsg(), 0);
    drain();
    EXPECT_EQ(requestCount(12246), votes);
    press(vote->okButton());
    tap(vote->AlertMsg(), 1);
    // The form clears at once (the account stays); the answer closes the screen.
    EXPECT_EQ(vote->tx1()->text() + vote->tx2()->text() + vote->tx3()->text(), QString());
    EXPECT_EQ(vote->tx0()->text(), QStringLiteral("0234567890"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("投票已提交：万科投票 议案1.01 表决2")));
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    EXPECT_EQ((QStringList{sent(12246, "1021"), sent(12246, "1019"), sent(12246, "1036"), sent(12246, "1041"),
                           sent(12246, "1040")}),
              (QStringList{QStringLiteral("2"), QStringLiteral("0234567890"), QStringLiteral("360002"),
                           QStringLiteral("1.01"), QStringLiteral("2")}));
    close(QStringLiteral("投票已提交：万科投票 议案1.01 表决2"));
    EXPECT_TRUE(settle([&] { return top() != vote; }));
}

TEST_F(VotePeerTest, TheFormsChecksRefusalsAndTheServersError)
{
    logIn();
    CustomerVote* vote = openVote();
    ASSERT_NE(vote, nullptr);
    // The three checks, in order; each leaves the form as it was.
    const struct {
        QString code;
        QString quantity;
        QString message;
    } checks[] = {
        {QString(), QStringLiteral("1"), QStringLiteral("  股票代码必须填写。")},
        {QStringLiteral("360002"), QString(), QStringLiteral("  数量必须填写。")},
        {QStringLiteral("36000"), QStringLiteral("1"), QStringLiteral("  股票代码须为完整 6 位。")},
    };
    for (const auto& c : checks) {
        vote->tx1()->setText(c.code);
        vote->tx3()->setText(c.quantity);
        press(vote->okButton());
        close(c.message);
        EXPECT_EQ(vote->tx3()->text(), c.quantity);
    }
    EXPECT_EQ(requestCount(12246), 0);

    // Typing outside letters, digits and "." is refused.
    EXPECT_FALSE(vote->shouldChangeCharacters(*vote->tx3(), 0, 0, QStringLiteral("1,")));
    EXPECT_TRUE(vote->shouldChangeCharacters(*vote->tx2(), 0, 0, QStringLiteral("1.5")));

    // An empty price goes as empty; the server's error keeps the screen, cleared.
    ASSERT_TRUE(typeCode(vote, QStringLiteral("738036"), QStringLiteral("招行投票")));
    vote->tx2()->setText(QString());
    vote->tx3()->setText(QStringLiteral("1"));
    failOnce(12246, QStringLiteral("投票已截止"));
    press(vote->okButton());
    tap(vote->AlertMsg(), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("投票已截止")));
    EXPECT_EQ(sent(12246, "1041"), QString());
    close(QStringLiteral("投票已截止"));
    EXPECT_EQ(top(), vote);
    EXPECT_EQ(vote->tx1()->text(), QString());
}

// One vote at a time: Enter outside a field is "确定"; while a vote waits
// for its answer no second confirmation opens; the held answer still
// shows, and then the form votes again.
TEST_F(VotePeerTest, OneVoteWaitsForItsAnswerAtATime)
{
    logIn();
    CustomerVote* vote = openVote();
    ASSERT_NE(vote, nullptr);
    ASSERT_TRUE(typeCode(vote, QStringLiteral("360002"), QStringLiteral("万科投票")));
    const auto fill = [&] {
        vote->tx1()->setText(QStringLiteral("360002"));
        vote->tx2()->setText(QStringLiteral("1.01"));
        vote->tx3()->setText(QStringLiteral("2"));
    };
    fill();
    key(Qt::Key_Return);
    AlertView* confirmation = vote->AlertMsg();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->title(), QStringLiteral("网上投票确认信息"));

    holdNextReply();
    tap(confirmation, 1);
    ASSERT_TRUE(peerReadExactly(12246, 1));
    // Filled again while the first waits: the button opens nothing.
    fill();
    press(vote->okButton());
    drain();
    EXPECT_EQ(alertWithTitle(QStringLiteral("网上投票确认信息")), nullptr);

    // The code's look-up takes the held answer along.
    stopHolding();
    ASSERT_TRUE(typeCode(vote, QStringLiteral("738000"), QStringLiteral("浦发投票")));
    ASSERT_TRUE(waitForAlert(QStringLiteral("投票已提交：万科投票 议案1.01 表决2")));
    EXPECT_EQ(requestCount(12246), 1);
    // The code looked up last is the one a vote goes with.
    vote->tx2()->setText(QStringLiteral("1.01"));
    vote->tx3()->setText(QStringLiteral("2"));
    press(vote->okButton());
    EXPECT_NE(alertWithTitle(QStringLiteral("网上投票确认信息")), nullptr);
}

} // namespace
