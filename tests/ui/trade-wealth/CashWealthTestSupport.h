#pragma once
// The fixture of the cash-product and bank-wealth tests: the stock
// fixture (trading peer, login road) with this area's screens registered,
// helpers that open the cash-product screens from the product menu, pick
// in their drop-downs, and read the peer's request fields and counts.

#include "platform/ui/KeyNavigation.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-repurchase/TradeRepurchaseScreens.h"
#include "ui/trade-wealth/BankWealthLists.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/trade-wealth/CashInvestmentMenu.h"
#include "ui/trade-wealth/CashProductScreens.h"
#include "ui/trade-wealth/TradeWealthScreens.h"

#include "../trade-stock/StockTestSupport.h"

namespace cashtest {

using namespace stocktest;

class CashWealthPeerTest : public StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        registerTradeRepurchaseScreens();
        registerTradeWealthScreens();
    }

    CashInvestmentMenu* cashMenu() { return screen<CashInvestmentMenu>(tradeslot::kCashProductMenu); }
    CashRegister* registration() { return screen<CashRegister>(tradeslot::kCashRegister); }
    CqtKaiTong* opening() { return screen<CqtKaiTong>(tradeslot::kCashOpening); }
    CqtStatusMainten* status() { return screen<CqtStatusMainten>(tradeslot::kCashContractStatus); }
    CashInfomationTable* info() { return screen<CashInfomationTable>(tradeslot::kCashContractInfo); }
    CashCancelMonthContract* cancel() { return screen<CashCancelMonthContract>(tradeslot::kCashContractCancel); }

    // Logs in and opens the product menu as the trading menu does.
    void openCashMenu()
    {
        logIn();
        mgr()->switchCurView(tradeslot::kCashProductMenu);
        ASSERT_TRUE(waitForTop(cashMenu()));
    }
    // A label of the product menu, then its screen on top.
    void enter(const QString& label, ViewController* screen)
    {
        cashMenu()->menuEnter(label);
        ASSERT_TRUE(waitForTop(screen));
    }
    // Picks a row of a drop-down as the customer does (open, tap).
    static void pick(DropDownListBase* list, int row)
    {
        list->dropdown();
        drain();
        ASSERT_NE(list->listView(), nullptr);
        keynav::clearSelection();  // the press of the click on the row
        list->didSelectRow(*list->listView(), IndexPath{0, row});
        drain();
    }
    QString sent(int function, const char* tag) { return fieldOf(lastRequest(function), tag); }
    // The message of the newest alert on screen.
    static QString topAlertText()
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    bool waitForAlertWith(const QString& part)
    {
        return settle([&] {
            for (AlertView* alert : AlertView::visibleAlerts()) {
                if (alert->message().contains(part))
                    return true;
            }
            return false;
        });
    }
    static AlertView* alertContaining(const QString& part)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message().contains(part))
                return alert;
        }
        return nullptr;
    }
    // The screen with the alert over it, as the customer sees them.
    void shot(const QString& name, AlertView* alert = nullptr)
    {
        saveScreenshotWithAlert(navigation->view(), alert, name);
    }
};

} // namespace cashtest
