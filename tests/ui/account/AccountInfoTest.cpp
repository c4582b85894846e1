// The account page after a login to the loopback market peer: the user's
// rows, points and level only with a bound number, the 14 rights with their
// names and validity (right 8 with a name of ours), and a render.

#include "AccountTestSupport.h"

#include "platform/ui/Label.h"
#include "ui/account/AccountInfoController.h"
#include "ui/account/AccountScreens.h"
#include "ui/shell/customerLabelCell.h"

using namespace accounttest;

namespace {

class AccountInfoTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        show();
    }
    AccountInfoController* openPage()
    {
        QnvViewControllerMgr::Instance()->homeScreen()->userInfoAction();
        uitest::drain();
        return topAs<AccountInfoController>();
    }
    // "title|detail" of every row, group by group.
    static QStringList rows(AccountInfoController* page)
    {
        QStringList out;
        UITabelList* list = page->rightTV();
        TableView& table = *list->uitable();
        for (int s = 0; s < list->numberOfSections(table); ++s) {
            for (int r = 0; r < list->numberOfRows(table, s); ++r) {
                const QString detail = list->dict().value(list->titleForHeader(table, s)).array2.value(r);
                out << list->dict().value(list->titleForHeader(table, s)).array1.value(r).title() + u'|' + detail;
            }
        }
        return out;
    }
};

TEST_F(AccountInfoTest, BeforeAnyLoginOnlyTheUserRowsShow)
{
    AccountInfoController* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(rows(page), (QStringList{QStringLiteral("用户名:|"), QStringLiteral("手机号:|"),
                                       QStringLiteral("用户积分:|"), QStringLiteral("用户等级:|")}));
}

TEST_F(AccountInfoTest, ThePeersRightsWithTheirValidityAndThePointsOfABoundNumber)
{
    engine()->requestUserL2Login(0, QString(), kUser, kPassword);
    ASSERT_TRUE(waitFor([this] { return engine()->userpower && engine()->userpower->islogin; }));
    engine()->requestUserLevel();
    ASSERT_TRUE(waitFor([this] { return engine()->userscores == 1280; }));

    AccountInfoController* page = openPage();
    ASSERT_TRUE(page);
    const QStringList unbound = rows(page);
    ASSERT_EQ(unbound.size(), 4 + AccountInfoController::kRightCount);
    EXPECT_EQ(unbound.mid(0, 4), (QStringList{QStringLiteral("用户名:|demo"), QStringLiteral("手机号:|"),
                                              QStringLiteral("用户积分:|"), QStringLiteral("用户等级:|")}));
    const QStringList rights{
        QStringLiteral("全球指数|2099/12/31 有效"), QStringLiteral("外汇市场|无效"),
        QStringLiteral("港股市场|2099/12/31 有效"), QStringLiteral("股市直播|无效"),
        QStringLiteral("阶段统计|无效"),           QStringLiteral("专家荐股|无效"),
        QStringLiteral("朔衡研究|无效"),           QStringLiteral("深圳level2|无效"),
        QStringLiteral("其他权限|无效"),           QStringLiteral("BS指标信号|无效"),
        QStringLiteral("黄金内参|无效"),           QStringLiteral("股票池|-- 有效"),
        QStringLiteral("上海level2|2099/12/31 有效"), QStringLiteral("主题投资|2099/12/31 有效"),
    };
    EXPECT_EQ(unbound.mid(4), rights);

    // With a bound number the points and the level show; every appearance
    // reads the engine again.
    engine()->reg_mobilephone = kMobile.toUtf8();
    navigation()->popViewController(false);
    uitest::drain();
    page = openPage();
    ASSERT_TRUE(page);
    const QStringList bound = rows(page);
    EXPECT_EQ(bound.mid(1, 3), (QStringList{QStringLiteral("手机号:|13800000000"), QStringLiteral("用户积分:|1280"),
                                            QStringLiteral("用户等级:|3")}));
    shot(QStringLiteral("account_info"));
    // The window menu's entry does not stack a second page.
    openAccountInfoFromWindowMenu();
    uitest::drain();
    EXPECT_EQ(stack().size(), 2);
}

} // namespace
