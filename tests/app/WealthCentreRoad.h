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
    // The header of a section of the centre. The centre rebuilds its
    // headers whenever its e-contracts come in, so a header is found afresh
    // after every wait.
    SectionHeaderView* centreHeader(const QString& section)
    {
        View* view = findText(centre()->view(), section);
        while (view && !dynamic_cast<SectionHeaderView*>(view))
            view = view->superview();
        return static_cast<SectionHeaderView*>(view);
    }
    // A section of the centre opened (when closed), then its row.
    void openRow(const QString& section, const QString& row)
    {
        ASSERT_TRUE(waitForTop(centre())) << topName();
        ASSERT_NE(centreHeader(section), nullptr) << "no section " << qPrintable(section);
        // A header scrolled up under the navigation bar comes back with the wheel.
        NavigationBar* bar = delegate->NavController->navigationBar();
        const qreal barBottom = uitest::screenPoint(bar, PointF(0, bar->bounds().height())).y();
        for (int turn = 0; turn < 10; ++turn) {
            SectionHeaderView* header = centreHeader(section);
            if (!header || uitest::screenPoint(header, rectCenter(header->bounds())).y() >= barBottom)
                break;
            wheel(centre()->view(), 120);
        }
        SectionHeaderView* header = centreHeader(section);
        ASSERT_NE(header, nullptr) << "no section " << qPrintable(section);
        if (!header->opened())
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
