#pragma once
// The fixture of the stock-option tests: the margin fixture (trading peer,
// login road, the second login's screen 92) with the option screens
// registered, the login to the option menu, and helpers that open the
// option screens, type codes and read the peer's books.

#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-wealth/StockOptionForms.h"
#include "ui/trade-wealth/StockOptionMenu.h"
#include "ui/trade-wealth/StockOptionOrderForm.h"
#include "ui/trade-wealth/StockOptionQueries.h"
#include "ui/trade-wealth/TradeWealthScreens.h"

#include "../trade-margin/MarginTestSupport.h"

namespace optiontest {

using namespace margintest;

inline const QString kOptionAccount = QStringLiteral("30001000");
inline const QString kOrdinaryAccount = QStringLiteral("10001000");

class OptionPeerTest : public MarginPeerTest {
protected:
    void SetUp() override
    {
        MarginPeerTest::SetUp();
        registerTradeWealthScreens();
    }

    void logInOptions()
    {
        entry.jumpToStockOptions(*market);
        ASSERT_TRUE(waitForTop(loginForm()));
        submit(loginForm(), 2, kOptionAccount, kTradePassword);
        ASSERT_TRUE(waitForTop(optionMenu()));
    }
    StockOptionMenu* optionMenu() { return screen<StockOptionMenu>(StockOptionMenu::kSlot); }
    StockOptionPositionViewController* orderForm()
    {
        return screen<StockOptionPositionViewController>(StockOptionPositionViewController::kSlot);
    }
    StockOptionExerciseController* exerciseForm()
    {
        return screen<StockOptionExerciseController>(StockOptionExerciseController::kSlot);
    }
    StockOptionLockDetailController* lockForm()
    {
        return screen<StockOptionLockDetailController>(StockOptionLockDetailController::kSlot);
    }
    StockOptionFindController* search() { return screen<StockOptionFindController>(StockOptionFindController::kSlot); }
    StockOptionAssetQueryController* assets()
    {
        return screen<StockOptionAssetQueryController>(StockOptionAssetQueryController::kSlot);
    }
    CollateralTransferLogin* secondLogin() { return screen<CollateralTransferLogin>(tradeslot::kCollateralLogin); }

    // A row of the option menu, from the menu; the screen that comes up.
    ViewController* enter(const QString& title)
    {
        navigation->popToViewController(optionMenu(), false);
        drain();
        ViewController* before = top();
        optionMenu()->stockOptionMenuEnter(title);
        return settle([&] { return top() != before; }) ? top() : nullptr;
    }
    void toggleSection(int section) { tapSectionHeader(optionMenu()->tableView(), section); }
    // The order form of a kind, opened from its menu row.
    void openOrder(const QString& title)
    {
        ASSERT_EQ(enter(title), orderForm());
        drain();
    }
    // Types a contract into the order form and waits for its quote and maximum.
    void typeContract(const QString& code)
    {
        TextField* field = orderForm()->tfContractCode();
        field->becomeFirstResponder();
        field->insertText(code);
        ASSERT_TRUE(settle([&] {
            return !orderForm()->lbContractName()->text().isEmpty() &&
                   !orderForm()->lbAvailPositionNumber()->text().isEmpty();
        }));
    }
    // Fills the quantity, presses 确认 and confirms; the contract number.
    QString placeOrder(const QString& quantity)
    {
        orderForm()->tfNumber()->textField()->setText(quantity);
        orderForm()->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        AlertView* confirm = orderForm()->alertMsg();
        if (!confirm)
            return QString();
        tap(confirm, 1);
        return awaitContract();
    }
    // The second login with the ordinary account, from screen 92.
    void logInOrdinary()
    {
        ASSERT_EQ(top(), secondLogin());
        secondLogin()->txPassword()->setText(kTradePassword);
        secondLogin()->btn1()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_TRUE(waitForTop(lockForm()));
    }
    QJsonObject orderNamed(const QString& contract, const QString& account = kOptionAccount)
    {
        for (const QJsonValue& o : book(account).value(QStringLiteral("orders")).toArray()) {
            if (o.toObject().value(QStringLiteral("contract")).toString() == contract)
                return o.toObject();
        }
        return {};
    }
    int held(const QString& account, const QString& code)
    {
        for (const QJsonValue& p : book(account).value(QStringLiteral("positions")).toArray()) {
            if (p.toObject().value(QStringLiteral("code")).toString() == code)
                return p.toObject().value(QStringLiteral("quantity")).toInt();
        }
        return 0;
    }
    void setFillRule(const QString& rule) { set(QStringLiteral("fill_rule"), rule); }
    // Orders the option forms send at all.
    int ordersSent() { return requestCount(12560) + requestCount(12584) + requestCount(12562) + requestCount(12582); }
    bool waitForListPage(WTStockListView* list)
    {
        return settle([&] { return list && !list->isAwaitingReply() && !list->rows().isEmpty(); });
    }
    static void dismissAlerts() { dismissAll(); }
    // A list of the query or history host, opened from its menu row, its page in.
    template <class Host>
    WTStockListView* optionList(const QString& title)
    {
        auto* host = dynamic_cast<Host*>(enter(title));
        if (!host || !settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }))
            return nullptr;
        return host->listView();
    }
    // The page's row of an order by its contract number (1042); -1 when it is not there.
    static int rowOfContract(WTStockListView* list, const QString& contract)
    {
        for (int i = 0; i < list->rows().size(); ++i) {
            const ListNormal* row = list->engineRow(i);
            if (row && WTRow::valueOfTag(*row, u"1042") == contract)
                return i;
        }
        return -1;
    }
};

} // namespace optiontest
