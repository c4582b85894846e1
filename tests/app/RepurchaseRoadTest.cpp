// Quote repurchase in the assembled application, by clicks and keys only:
// from the home screen's wealth-centre icon a user logs in to the ordinary
// account and lands on 理财中心, opens 澄益盈 → 回购申报, touches a product
// row, takes 新开回购, types an amount, confirms, reads the contract number
// and goes back to the centre.

#include "TradeRoadSupport.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

using namespace roadtest;

namespace {

constexpr int kWealthCentreIcon = 1036;

class RepurchaseRoadTest : public TradeRoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_repurchase_road");
        TradeRoadFixture::SetUp();
    }
    ViewController* centre() { return slot(MoneyCenterMenu::kSlot); }
    WTPriceRepurchaseController* host()
    {
        return dynamic_cast<WTPriceRepurchaseController*>(slot(tradeslot::kPriceRepurchaseList));
    }
    void clickHomeIcon(int tag)
    {
        QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();
        ASSERT_TRUE(waitForTop(home)) << topName();
        Button* icon = nullptr;
        for (Button* button : home->iconButtons()) {
            if (button->tag() == tag)
                icon = button;
        }
        ASSERT_NE(icon, nullptr) << "no home icon " << tag;
        for (int turn = 0; turn < 10 && !visibleOnScreen(icon); ++turn)
            wheel(home->mScrollView(), -120);
        click(icon);
    }
    // A section of the centre opened (when closed), then its row.
    void openRow(const QString& section, const QString& row)
    {
        ASSERT_TRUE(waitForTop(centre())) << topName();
        View* title = findText(centre()->view(), section);
        View* header = title;
        while (header && !dynamic_cast<SectionHeaderView*>(header))
            header = header->superview();
        ASSERT_NE(header, nullptr) << "no section " << qPrintable(section);
        // A header scrolled up under the navigation bar comes back with the wheel.
        const qreal barBottom = uitest::screenPoint(delegate->NavController->navigationBar(),
                                                    PointF(0, delegate->NavController->navigationBar()->bounds().height()))
                                    .y();
        for (int turn = 0; turn < 10 && uitest::screenPoint(header, rectCenter(header->bounds())).y() < barBottom; ++turn)
            wheel(centre()->view(), 120);
        if (!static_cast<SectionHeaderView*>(header)->opened())
            click(header);
        // A row below the window's edge comes up with the wheel.
        for (int turn = 0; turn < 10; ++turn) {
            View* cell = findRowText(centre()->view(), row);
            if (cell && visibleOnScreen(cell))
                break;
            wheel(centre()->view(), -120);
        }
        clickMenuRow(centre(), row);
    }
    // The list of screen 49 once its first page is in.
    WTPRCollectionTableView* waitForRepoList(int listType)
    {
        if (!waitForTop(host()))
            return nullptr;
        if (!settle([&] {
                WTPRCollectionTableView* list = host()->listRowView();
                return list && list != m_last.data() && list->viewType() == listType && !list->isAwaitingReply();
            }))
            return nullptr;
        // Every appearance builds a new list.
        m_last = host()->listRowView();
        return m_last.data();
    }
    QPointer<WTPRCollectionTableView> m_last;
    void clickRow(WTPRCollectionTableView* list, int row)
    {
        click(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
};

TEST_F(RepurchaseRoadTest, BuyAContractFromTheWealthCentre)
{
    reachHome();
    clickHomeIcon(kWealthCentreIcon);
    logInAfterEntry(0, QStringLiteral("10001000"), centre());

    openRow(QStringLiteral("澄益盈"), QStringLiteral("回购申报"));
    WTPRCollectionTableView* products = waitForRepoList(0);
    ASSERT_NE(products, nullptr) << topName();
    ASSERT_FALSE(products->rows().isEmpty());
    shot("products");
    clickRow(products, 0);
    ASSERT_NE(products->detailAlert(), nullptr);
    EXPECT_EQ(products->detailAlert()->title(), QStringLiteral("新开回购信息查询"));
    clickAlert(products->detailAlert(), 1);

    auto* form = dynamic_cast<PriceRepurchase*>(slot(PriceRepurchase::kSlot));
    ASSERT_TRUE(waitForTop(form)) << topName();
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));
    type(form->amountField()->textField(), QStringLiteral("20000"));
    shot("order_form");
    click(form->confirmButton());
    ASSERT_NE(form->confirmAlert(), nullptr);
    clickAlert(form->confirmAlert(), 1);
    AlertView* done = waitForAlert(QStringLiteral("  委托请求提交成功。合同号为："));
    ASSERT_NE(done, nullptr);
    const QString contract = done->message().section(u'：', 1);
    ASSERT_FALSE(contract.isEmpty());
    shot("contract");
    clickAlert(done, 0);
    ASSERT_TRUE(waitForTop(host())) << topName();
    back();

    ASSERT_TRUE(waitForTop(centre())) << topName();
}

} // namespace
