#pragma once
// The fixture of the margin tests: the stock fixture (trading peer, login
// road) with the margin screens registered, the login to the credit
// account's menu, and helpers that open the margin forms and lists, type
// codes and read the peer's credit book and request counts.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-margin/MarginAssetQueryController.h"
#include "ui/trade-margin/MarginHistoryQueryController.h"
#include "ui/trade-margin/MarginMenu.h"
#include "ui/trade-margin/MarginOrderForms.h"
#include "ui/trade-margin/MarginQueryHosts.h"
#include "ui/trade-margin/MarginRepayForms.h"
#include "ui/trade-margin/TradeMarginScreens.h"

#include "../trade-stock/StockTestSupport.h"

namespace margintest {

using namespace stocktest;

inline const QString kMarginAccount = QStringLiteral("20001000");
inline const QString kSuccess = QStringLiteral("  委托请求提交成功。合同号为：");

class MarginPeerTest : public StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        registerTradeMarginScreens();
        // A logout forgets the last NEEQ quote query; the tests end without
        // one, so none is left over from an earlier test.
        WTMarginCollectionView::forgetNeeqQuery();
    }

    void logInMargin()
    {
        trade->IS_ASTOCK = false;
        trade->IS_MARGIN = true;
        enterTrading();
        ASSERT_TRUE(waitForTop(loginForm()));
        submit(loginForm(), 1, kMarginAccount, kTradePassword);
        ASSERT_TRUE(waitForTop(mgr()->screenAt(tradeslot::kMarginMenu)));
    }
    MarginMenu* menu() { return screen<MarginMenu>(tradeslot::kMarginMenu); }
    MarginTransaction* credit() { return screen<MarginTransaction>(tradeslot::kCreditOrder); }
    MarginGeneralTrading* collateral() { return screen<MarginGeneralTrading>(tradeslot::kCollateralOrder); }
    CashRepayments* cash() { return screen<CashRepayments>(tradeslot::kCashRepay); }
    Coupons* coupons() { return screen<Coupons>(tradeslot::kSecuritiesRepay); }
    MarginQueriesController* queries() { return screen<MarginQueriesController>(tradeslot::kMarginQueries); }
    DutyMoneyTable* picker() { return screen<DutyMoneyTable>(tradeslot::kDebtContracts); }
    QJsonObject marginBook() { return book(kMarginAccount); }
    QJsonArray contracts() { return marginBook().value(QStringLiteral("contracts")).toArray(); }
    QJsonObject contractNamed(const QString& number)
    {
        for (const QJsonValue& c : contracts()) {
            if (c.toObject().value(QStringLiteral("contract")).toString() == number)
                return c.toObject();
        }
        return {};
    }
    // The open contracts of a kind ("financing", "short") and code.
    QStringList openContracts(const QString& kind, const QString& code = QString())
    {
        QStringList out;
        for (const QJsonValue& c : contracts()) {
            const QJsonObject o = c.toObject();
            if (o.value(QStringLiteral("kind")).toString() == kind && !o.value(QStringLiteral("closed")).toBool()
                && (code.isEmpty() || o.value(QStringLiteral("code")).toString() == code))
                out.append(o.value(QStringLiteral("contract")).toString());
        }
        return out;
    }
    void fill(const QString& contract)
    {
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fill")},
                            {QStringLiteral("account"), kMarginAccount},
                            {QStringLiteral("contract"), contract}});
    }
    // Opens a screen from the menu's row and waits for it.
    void openFromMenu(const QString& label, ViewController* screen)
    {
        menu()->marginMenuEnter(label);
        ASSERT_TRUE(waitForTop(screen));
    }
    void openCredit(const QString& label) { openFromMenu(label, credit()); }
    void backToMenu()
    {
        navigation->popToViewController(menu(), false);
        drain();
        ASSERT_EQ(top(), menu());
    }
    // Types a code into a form's code field as the customer does and waits
    // for the quote's name.
    void typeInto(TextField* field, Label* name, const QString& code)
    {
        field->becomeFirstResponder();
        field->insertText(code);
        ASSERT_TRUE(settle([&] { return !name->text().isEmpty(); }));
    }
    void typeCreditCode(const QString& code) { typeInto(credit()->tfStockCode(), credit()->lbStockName(), code); }
    // The contract number of the success alert on screen; empty without one.
    static QString shownContract()
    {
        AlertView* alert = alertStarting(kSuccess);
        return alert ? alert->message().mid(kSuccess.size()) : QString();
    }
    // Waits for the success alert and returns its contract number.
    QString awaitContract()
    {
        if (!waitForAlertStarting(kSuccess))
            return QString();
        return shownContract();
    }
};

} // namespace margintest
