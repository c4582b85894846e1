// The e-contract road in the assembled application: after the trading
// login a user, only by clicks and keys, opens 电子签约 from the window's
// menu, reads a document of an unsigned agreement, ticks the box, signs
// and is back on the menu with the agreement signed; then opens a trading
// permission from 交易权限设置 on the first account after reading its
// agreement.

#include "TradeRoadSupport.h"

#include "ui/service-contract/ContractSignPages.h"
#include "ui/service-contract/EContractMenus.h"
#include "ui/service-contract/SignStatusQuery.h"
#include "ui/shell/TradeSlots.h"


using namespace roadtest;

namespace {

class EContractRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_econtract_road");
        TradeRoadFixture::SetUp();
    }
};

TEST_F(EContractRoadTest, UserSignsAnAgreementAndOpensATradingPermission)
{
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(logInFromHome(0, QStringLiteral("10001000"), slot(0)));

    // 电子签约: the agreements with their states.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("电子签约")));
    auto* menu = dynamic_cast<TradeEContactMenu*>(slot(tradeslot::kESignMenu));
    ASSERT_TRUE(waitForTop(menu)) << topName();
    ASSERT_TRUE(settle([&] { return menu->currencyArray().size() == 10; }));
    shot("esign_menu");
    clickMenuRow(menu, QStringLiteral("风险揭示书"));
    auto* page = dynamic_cast<AgreemengSignController*>(slot(tradeslot::kAgreementSign));
    ASSERT_TRUE(waitForTop(page)) << topName();
    shot("agreement");

    // A text document, read and closed with Enter.
    click(page->documentLink(0));
    AlertView* text = waitForAlert(QStringLiteral("《风险揭示书》"));
    ASSERT_NE(text, nullptr);
    shot("document");
    // The answer takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    EXPECT_EQ(alertStarting(QStringLiteral("《风险揭示书》")), nullptr);

    // Tick, sign, the answer, back on the menu with the agreement signed.
    click(page->btn());
    EXPECT_TRUE(page->btn()->isSelected());
    click(page->agreeButton());
    AlertView* signedAlert = waitForAlert(QStringLiteral("《风险揭示书》签署成功"));
    ASSERT_NE(signedAlert, nullptr);
    shot("signed");
    clickAlert(signedAlert, 0);
    ASSERT_TRUE(waitForTop(menu)) << topName();
    ASSERT_TRUE(settle([&] { return menu->ECArray().value(0).value(QStringLiteral("1863")) == u"1"; }));

    // 交易权限设置 → 科创板 → 开通 on the Shanghai account, after its agreement.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("交易权限设置")));
    ViewController* permissions = slot(tradeslot::kPermissionSet);
    ASSERT_TRUE(waitForTop(permissions)) << topName();
    ASSERT_TRUE(settle([&] { return road::findText(permissions->view(), QStringLiteral("2.科创板")) != nullptr; }));
    shot("permissions");
    clickMenuRow(permissions, QStringLiteral("2.科创板"));
    auto* status = dynamic_cast<SignStatusQuery*>(slot(tradeslot::kSignStatus));
    ASSERT_TRUE(waitForTop(status)) << topName();
    ASSERT_TRUE(settle([&] { return status->signStatusArray().size() == 3; }));
    auto* cell = dynamic_cast<SignStatusCell*>(status->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->btnOperate()->currentTitle(), QStringLiteral("开通"));
    shot("permission");
    click(cell->btnOperate());
    AlertView* agreement = waitForAlert(QStringLiteral("协议内容"));
    ASSERT_NE(agreement, nullptr);
    shot("permission_agreement");
    clickAlert(agreement, 1);
    AlertView* opened = waitForAlert(QStringLiteral("开通成功"));
    ASSERT_NE(opened, nullptr);
    clickAlert(opened, 0);
    ASSERT_TRUE(waitForTop(permissions)) << topName();
}

} // namespace
