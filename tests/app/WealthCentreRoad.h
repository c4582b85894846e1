#pragma once
// The wealth centre (理财中心) in the assembled application: reached from
// the home screen's wealth-centre icon (its sections opened and their rows
// clicked with openRow), and the lists of screen 49 its rows open.

#include "TradeRoadSupport.h"

#include "ui/shell/TradeSlots.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

namespace roadtest {

class WealthCentreRoadFixture : public TradeRoadFixture {
protected:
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

private:
    QPointer<WTPRCollectionTableView> m_lastRepoList;
};

} // namespace roadtest
