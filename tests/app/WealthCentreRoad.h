#pragma once
// The wealth centre (理财中心) in the assembled application: reached from
// the home screen's wealth-centre icon, its sections opened and their rows
// clicked, and the lists of screen 49 its rows open.

#include "TradeRoadSupport.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

namespace roadtest {

class WealthCentreRoadFixture : public TradeRoadFixture {
protected:
    static constexpr int kWealthCentreIcon = 1036;

    ViewController* centre() { return slot(MoneyCenterMenu::kSlot); }
    WTPriceRepurchaseController* host()
    {
        return dynamic_cast<WTPriceRepurchaseController*>(slot(tradeslot::kPriceRepurchaseList));
    }
    // Home → the wealth-centre icon → the ordinary account's login → 理财中心.
    void reachCentre()
    {
        ASSERT_NO_FATAL_FAILURE(reachHome());
        ASSERT_NO_FATAL_FAILURE(clickHomeIcon(QnvViewControllerMgr::Instance()->homeScreen(), kWealthCentreIcon));
        ASSERT_NO_FATAL_FAILURE(logInAfterEntry(0, QStringLiteral("10001000"), centre()));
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
        clickMenuRow(centre(), row);
    }
    // The list of screen 49 of a list type once its first page is in (a
    // new list at every appearance).
    WTPRCollectionTableView* waitForRepoList(int listType)
    {
        if (!waitForTop(host()))
            return nullptr;
        if (!settle([&] {
                WTPRCollectionTableView* list = host()->listRowView();
                return list && list != m_lastRepoList.data() && list->viewType() == listType &&
                       !list->isAwaitingReply();
            }))
            return nullptr;
        m_lastRepoList = host()->listRowView();
        return m_lastRepoList.data();
    }
    void clickRow(WTStockListView* list, int row)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_GE(row, 0);
        click(list->lTableV()->cellForRowAtIndexPath(IndexPath{0, row}));
    }

private:
    QPointer<WTPRCollectionTableView> m_lastRepoList;
};

} // namespace roadtest
