// The open-end fund road in the assembled application: from the home
// screen's 交易 item a user, only by clicks and keys, logs in to the
// ordinary account, opens 其他业务 → 开放式基金, purchases a fund through
// the confirmation, finds the contract number in 委托查询, cancels it in
// 基金撤单 (gone from the list), purchases again, and once the fund company
// has confirmed it (the peer's settle) sees the shares in 份额明细 and
// redeems some of them in 基金赎回, after which 份额明细 shows fewer.

#include "TradeRoadSupport.h"

#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/OpenEndFundForms.h"

using namespace roadtest;

namespace {

const QString kFundRoadAccount = QStringLiteral("10001000");
const QString kFundRoadCode = QStringLiteral("110029");

class FundRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_fund_road");
        TradeRoadFixture::SetUp();
    }
    ViewController* fundMenu() { return slot(FundMenu::kSlot); }
    FundQueriesCOntroller* queries() { return dynamic_cast<FundQueriesCOntroller*>(slot(FundQueriesCOntroller::kSlot)); }
    QJsonObject fundBook()
    {
        return tradePeer
            .control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fund_book")},
                                 {QStringLiteral("account"), kFundRoadAccount}})
            .value(QStringLiteral("funds"))
            .toObject();
    }
    // The available shares of the fund's holdings in the peer's book.
    QStringList heldShares()
    {
        QStringList shares;
        for (const QJsonValue& h : fundBook().value(QStringLiteral("holdings")).toArray()) {
            if (h.toObject().value(QStringLiteral("code")).toString() == kFundRoadCode)
                shares.append(h.toObject().value(QStringLiteral("available")).toString());
        }
        return shares;
    }
    // The fund list of the query screen once its page is in.
    WTFundCollectionView* waitForFundList()
    {
        FundQueriesCOntroller* host = queries();
        if (!waitForTop(host))
            return nullptr;
        if (!settle([&] { return host->listRowView() && !host->listRowView()->isAwaitingReply(); }))
            return nullptr;
        return host->listRowView();
    }
    static QString cell(WTFundCollectionView* list, int row, const char* tag)
    {
        const int column = int(list->columnTags().indexOf(QLatin1String(tag)));
        if (column < 0 || row >= list->rows().size())
            return QString();
        WTITEM* item = list->rows().at(row)->item(column);
        return item ? item->m_title : QString();
    }
    static int fundRowWith(WTFundCollectionView* list, const char* tag, const QString& value)
    {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (cell(list, i, tag) == value)
                return i;
        }
        return -1;
    }
    // The fund's rows of the holdings list: their available shares.
    QStringList listedShares(WTFundCollectionView* list)
    {
        QStringList shares;
        for (int i = 0; i < list->rows().size(); ++i) {
            if (cell(list, i, "1090") == kFundRoadCode)
                shares.append(cell(list, i, "1098"));
        }
        return shares;
    }
    // 其他业务 opened (when closed), then its 开放式基金 row.
    void openFundMenu()
    {
        ASSERT_NO_FATAL_FAILURE(openRow(slot(0), QStringLiteral("其他业务"), QStringLiteral("开放式基金")));
        ASSERT_TRUE(waitForTop(fundMenu())) << topName();
    }
    // 基金申购 of the road's fund; the contract number shown.
    QString purchase(const QString& amount, const char* step)
    {
        clickMenuRow(fundMenu(), QStringLiteral("基金申购"));
        auto* form = dynamic_cast<FundEntrustSG*>(slot(FundEntrustSG::kSlot));
        if (!waitForTop(form)) {
            ADD_FAILURE() << "no purchase form: " << topName();
            return QString();
        }
        type(form->codeField(), kFundRoadCode);
        if (!settle([&] { return !form->fundsField()->text().isEmpty() && !form->nameField()->text().isEmpty(); })) {
            ADD_FAILURE() << "no fund information";
            return QString();
        }
        type(form->amountField(), amount);
        shot(step);
        click(form->submitButton());
        AlertView* confirm = form->alertMsg();
        if (!confirm) {
            ADD_FAILURE() << "no confirmation";
            return QString();
        }
        EXPECT_EQ(confirm->title(), QStringLiteral("开放式基金申购确认信息"));
        EXPECT_TRUE(confirm->message().contains(QStringLiteral("申购金额：") + amount)) << qPrintable(confirm->message());
        shot("purchase_confirm");
        clickAlert(confirm, 1);
        const QString contract = takeContract("purchase_contract");
        EXPECT_TRUE(waitForTop(fundMenu())) << topName();
        return contract;
    }
    WTFundCollectionView* openList(const char* row)
    {
        clickMenuRow(fundMenu(), QString::fromUtf8(row));
        return waitForFundList();
    }
};

TEST_F(FundRoadTest, UserPurchasesCancelsThenRedeemsConfirmedShares)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, kFundRoadAccount, slot(0)));
    ASSERT_NO_FATAL_FAILURE(openFundMenu());
    shot("fund_menu");

    const QString first = purchase(QStringLiteral("1000.00"), "purchase_form");
    ASSERT_FALSE(first.isEmpty());

    // 委托查询 lists it.
    WTFundCollectionView* orders = openList("委托查询");
    ASSERT_NE(orders, nullptr) << topName();
    EXPECT_GE(fundRowWith(orders, "1042", first), 0) << "the order is not listed";
    shot("orders");
    back();
    ASSERT_TRUE(waitForTop(fundMenu())) << topName();

    // 基金撤单 cancels it; the list no longer shows it.
    WTFundCollectionView* cancels = openList("基金撤单");
    ASSERT_NE(cancels, nullptr) << topName();
    const int row = fundRowWith(cancels, "1042", first);
    ASSERT_GE(row, 0) << "the order is not cancellable";
    clickRow(cancels, row);
    ASSERT_NE(cancels->rowAlert(), nullptr);
    shot("cancel_alert");
    clickAlert(cancels->rowAlert(), 1);
    ASSERT_TRUE(settle([&] { return cancels->resultAlert() != nullptr; }));
    EXPECT_EQ(cancels->resultAlert()->message(), QStringLiteral("基金撤单成功"));
    clickAlert(cancels->resultAlert(), 0);
    ASSERT_TRUE(settle([&] { return !cancels->isAwaitingReply() && fundRowWith(cancels, "1042", first) < 0; }));
    shot("cancelled");
    back();
    ASSERT_TRUE(waitForTop(fundMenu())) << topName();

    // A second purchase, confirmed by the fund company.
    const QStringList before = heldShares();
    const QString second = purchase(QStringLiteral("2000.00"), "purchase_again");
    ASSERT_FALSE(second.isEmpty());
    tradePeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fund_settle")},
                                  {QStringLiteral("account"), kFundRoadAccount},
                                  {QStringLiteral("contract"), second}});
    const QStringList after = heldShares();
    ASSERT_NE(after, before);

    // 份额明细 shows the shares.
    WTFundCollectionView* holdings = openList("份额明细");
    ASSERT_NE(holdings, nullptr) << topName();
    EXPECT_EQ(listedShares(holdings), after);
    shot("holdings");
    back();
    ASSERT_TRUE(waitForTop(fundMenu())) << topName();

    // 基金赎回 of 100 shares.
    clickMenuRow(fundMenu(), QStringLiteral("基金赎回"));
    auto* redeem = dynamic_cast<FundAtone*>(slot(FundAtone::kSlot));
    ASSERT_TRUE(waitForTop(redeem)) << topName();
    type(redeem->codeField(), kFundRoadCode);
    ASSERT_TRUE(settle([&] { return !redeem->redeemableField()->text().isEmpty(); }));
    type(redeem->sharesField(), QStringLiteral("100"));
    shot("redemption_form");
    click(redeem->submitButton());
    ASSERT_NE(redeem->alertMsg(), nullptr);
    EXPECT_EQ(redeem->alertMsg()->title(), QStringLiteral("开放式基金赎回确认信息"));
    clickAlert(redeem->alertMsg(), 1);
    ASSERT_FALSE(takeContract("redemption_contract").isEmpty());
    ASSERT_TRUE(waitForTop(fundMenu())) << topName();

    const QStringList reduced = heldShares();
    ASSERT_NE(reduced, after);
    holdings = openList("份额明细");
    ASSERT_NE(holdings, nullptr) << topName();
    EXPECT_EQ(listedShares(holdings), reduced);
    shot("holdings_after");
}

} // namespace
