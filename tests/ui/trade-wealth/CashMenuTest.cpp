// The cash-product menu: its rows by the build's firm code, each label's
// screen and list type, the agency agreement before fund-account opening.

#include "market/engine/DataEngine.h"

#include "CashWealthTestSupport.h"

namespace cashtest {
namespace {

// Checks which rows, screens and alerts the menu gives for a firm code and a mapping such as
// "7001=F". The mapping is one static string shared by the menus, so menuFor overwrites it before
// building a menu, and the fixture saves it beforehand and puts it back in TearDown. The routing
// tests use the registered menu and judge each label by the screen that ends up on top.
class CashMenuTest : public CashWealthPeerTest {
protected:
    void TearDown() override
    {
        CashInvestmentMenu::variantMapping() = m_mapping;
        CashWealthPeerTest::TearDown();
    }
    // The menu of a new build whose firm code the mapping names.
    CashInvestmentMenu* menuFor(const QString& mapping)
    {
        // Set before the constructor runs, so the new menu cannot miss it. It stays in force until
        // the next menuFor or TearDown.
        CashInvestmentMenu::variantMapping() = mapping;
        auto* menu = new CashInvestmentMenu();
        menu->setParent(keeper);
        return menu;
    }
    // Copied while the fixture is constructed, before a test body can call menuFor, so it holds
    // the mapping from before the test.
    QString m_mapping = CashInvestmentMenu::variantMapping();
};

TEST_F(CashMenuTest, TheFirmsOwnCodeShowsVariantDAndAMappedCodeItsVariant)
{
    const QString firm = DataEngine::Instance()->flag;
    EXPECT_EQ(CashInvestmentMenu::variantOf(firm, QString()), CashInvestmentMenu::Variant::D);
    EXPECT_EQ(CashInvestmentMenu::variantOf(QStringLiteral("7001"), QStringLiteral("7001=F,7002=B")),
              CashInvestmentMenu::Variant::F);
    // Spaces around the entry and its equals sign are ignored: " 7002 = B" still gives B for 7002.
    EXPECT_EQ(CashInvestmentMenu::variantOf(QStringLiteral("7002"), QStringLiteral("7001=F, 7002 = B")),
              CashInvestmentMenu::Variant::B);
    EXPECT_EQ(CashInvestmentMenu::variantOf(QStringLiteral("7003"), QStringLiteral("7003=none")),
              CashInvestmentMenu::Variant::None);
    EXPECT_TRUE(CashInvestmentMenu::rowsOf(CashInvestmentMenu::Variant::None).isEmpty());

    openCashMenu();
    EXPECT_EQ(cashMenu()->labels(), CashInvestmentMenu::rowsOf(CashInvestmentMenu::Variant::D));
    EXPECT_EQ(cashMenu()->title(), QStringLiteral("汀兰盈"));
    shot(QStringLiteral("trade_wealth_cash_menu_d"));

    // The entry has to name this build's own code, because the menu takes its variant from that
    // code.
    CashInvestmentMenu* other = menuFor(firm + QStringLiteral("=F"));
    EXPECT_EQ(other->labels().size(), 11);
    navigation->pushViewController(other, false);
    ASSERT_TRUE(waitForTop(other));
    shot(QStringLiteral("trade_wealth_cash_menu_f"));
    EXPECT_TRUE(menuFor(firm + QStringLiteral("=none"))->labels().isEmpty());
}

TEST_F(CashMenuTest, ProductLabelsOpenTheirScreensAndOthersNothing)
{
    openCashMenu();
    using namespace tradeslot;
    struct Route {
        const char16_t* label;
        int slot;
    };
    // The product screens, without a list type.
    for (const Route& route : {Route{u"开通汀兰盈", kCashOpening}, Route{u"修改汀兰盈", kCashContractStatus},
                               Route{u"查询汀兰盈", kCashContractInfo}, Route{u"取消汀兰盈", kCashContractCancel},
                               Route{u"产品登记", kCashRegister}, Route{u"澈泉通额度设置", kCashOpening},
                               Route{u"设置保留额度", kCashOpening}, Route{u"保留额度设置", kCashOpening}}) {
        const QString label = QString::fromUtf16(route.label);
        // Going back to the menu is what makes the wait below a proof. The last three labels share
        // kCashOpening, so with the previous screen still on top they would pass without opening
        // anything.
        navigation->popToViewController(cashMenu(), false);
        drain();
        cashMenu()->menuEnter(label);
        EXPECT_TRUE(waitForTop(mgr()->screenAt(route.slot))) << label.toStdString();
    }
    // A label without a function opens nothing.
    navigation->popToViewController(cashMenu(), false);
    drain();
    cashMenu()->menuEnter(QStringLiteral("其他相配套功能"));
    // There is no screen to wait for, so the queued work is run first; a screen opened late would
    // then show.
    drain();
    EXPECT_EQ(top(), cashMenu());
}

TEST_F(CashMenuTest, FundAccountOpeningNeedsTheAgreement)
{
    openCashMenu();
    cashMenu()->menuEnter(QStringLiteral("基金账户开户"));
    ASSERT_NE(cashMenu()->newalert(), nullptr);
    AlertView* alert = cashMenu()->newalert();
    EXPECT_EQ(alert->title(), QStringLiteral("风险提示协议"));
    EXPECT_TRUE(alert->message().startsWith(QStringLiteral("　　选“同意”")));
    EXPECT_TRUE(alert->message().contains(kBroker + QStringLiteral("是您申请代理开放式基金交易的机构")));
    tap(alert, 0);
    drain();
    EXPECT_EQ(top(), cashMenu());
    // Button 0 declined and left the menu on top. The label is entered again to raise a new alert,
    // whose button 1 agrees.
    cashMenu()->menuEnter(QStringLiteral("基金账户开户"));
    tap(cashMenu()->newalert(), 1);
    EXPECT_TRUE(waitForTop(mgr()->screenAt(tradeslot::kPriceRepurchaseList)));
}

} // namespace
} // namespace cashtest
